#pragma once

#include "platform/definicoes/ModoAutenticacao.h"
#include "platform/definicoes/ModoEncriptacao.h"
#include "platform/motores/LimitesPedido.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace m10 {

// How long a query may take, unless the settings file or the command line
// says otherwise, and the range they may say.
inline constexpr int TempoLimiteConsultaOmissao = 120;  // seconds
inline constexpr int TempoLimiteConsultaMaximo = 3600;

// A time limit as the user writes it: whole seconds within the range.
std::optional<int> lerTempoLimiteConsulta(QStringView texto);

// Server, login and password as stored in the settings file, the time
// limit of every query, how the connection is encrypted and how the login is
// made; how many queries go in one request is the program's own (tests and
// benchmarks change it).
struct DefinicoesLigacao {
    QString servidor;
    QString utilizador;
    QString password;
    int tempoLimiteConsulta = TempoLimiteConsultaOmissao;  // seconds
    ModoEncriptacao encriptacao = ModoEncriptacao::Opcional;
    ModoAutenticacao autenticacao = ModoAutenticacao::SqlServer;
    LimitesPedido limites = {};
};

}  // namespace m10
