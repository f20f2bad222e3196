#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/ModoEncriptacao.h"

#include <QString>

#include <chrono>
#include <optional>

namespace m10 {

// A failure as an engine reported it: what kind, the engine's own number
// (when it gave one) and its own text.
struct ErroMotor {
    Causa causa = Causa::Outra;
    std::optional<qint64> numero;
    QString texto;
};

// What the explanation of a cause may name: the time limit a TempoEsgotado
// refers to, the login a LoginRecusado tried (a Windows one, the session's
// own or not, or a SQL Server one), the encryption and the ODBC driver a
// CifraRecusada was asked for, and the host a ServidorPorEndereco names.
struct ContextoErro {
    std::chrono::seconds limite{};
    QString utilizador;
    bool semPassword = false;
    ModoEncriptacao encriptacao = ModoEncriptacao::Opcional;
    QString controlador{};
    bool loginWindows = false;
    bool daSessao = false;  // the session's own login: the signed-in user, or its Kerberos ticket
    QString anfitriao{};    // the server's host, as the connection named it
};

// The leads of a failure to open a database and to query it, naming the
// server where the database is not a file of this machine; without a
// database, the server itself.
QString introducaoLigar(const QString& baseDados, const QString& servidor = {});
QString introducaoConsulta(const QString& baseDados, const QString& servidor = {});

// The failure as it reaches the user: the lead, what happened in Portuguese,
// then the engine's own text without the driver's "[...]" tags.
Falha falhaBaseDados(const ErroMotor& erro, const QString& introducao, const ContextoErro& contexto = {});

}  // namespace m10
