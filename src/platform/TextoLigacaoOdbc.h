#pragma once

#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

struct ParametrosOdbc {
    QString servidor;  // "HOST", "HOST\INSTANCE" or "HOST,PORT"
    QString baseDados;
    QString utilizador;
    QString password;
    int tempoLigacao = 15;  // seconds
};

// The ODBC connection string for a SQL Server, for the driver of this system.
// A value the driver cannot carry intact is a failure.
Resultado<QString> TextoLigacaoOdbc(const ParametrosOdbc& parametros);

// The attribute of the connection string that carries the login timeout. It is
// taken out again before the string reaches the driver and set as the
// connection's login timeout.
inline constexpr QStringView AtributoTempoLigacao = u"M10_TempoLigacao";

}  // namespace m10
