#pragma once

#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/motores/LimitesPedido.h"

#include <QString>

#include <chrono>

namespace m10 {

// Seconds a login may take before it fails: short enough for a person to wait.
inline constexpr int TempoLigacaoOmissao = 15;

// One database to open, as ConstrutorLigacao describes it, handed whole to the
// engine that opens it. Nothing here is text to be parsed: the ODBC connection
// string is made from it only where the driver is given it.
struct DescricaoLigacao {
    enum class Motor { Embutido, Odbc };

    Motor motor = Motor::Odbc;
    QString servidor;   // as the user wrote it
    QString baseDados;  // empty: the server itself, reached through its master database
    QString utilizador;
    QString password;
    std::chrono::seconds tempoLigacao{TempoLigacaoOmissao};
    std::chrono::seconds limiteConsulta{TempoLimiteConsultaOmissao};
    LimitesPedido limites = {};  // queries per request where the engine sends several
    ModoEncriptacao encriptacao = ModoEncriptacao::Opcional;
    ModoAutenticacao autenticacao = ModoAutenticacao::SqlServer;
    QString ficheiro;     // the embedded engine's database file, an absolute path
    QString controlador;  // the ODBC driver asked for
};

}  // namespace m10
