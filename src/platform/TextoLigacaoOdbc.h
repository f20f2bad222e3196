#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

struct ParametrosOdbc {
    QString servidor;  // "HOST", "HOST\INSTANCE" or "HOST,PORT"
    QString baseDados;
    QString utilizador;
    QString password;
    int tempoLigacao = 15;  // seconds
};

// The ODBC connection string for a SQL Server, for this system's driver. A
// value the driver (or the driver manager in front of it) cannot carry intact
// is a failure, never truncated or passed on. Where the driver would find a
// named instance's port slowly, the port is asked here, within the timeout.
Resultado<QString> textoLigacaoOdbc(const ParametrosOdbc& parametros);

// The ODBC drivers the driver manager knows, by name (SQLDrivers); empty when
// it cannot be asked.
QStringList controladoresOdbcInstalados();

// The SQL Server driver that Windows connections ask for, among the installed
// ones: "ODBC Driver 18 for SQL Server", else 17, else the old "SQL Server"
// driver that every Windows has (also when the list is empty).
QString escolherControladorSqlServer(const QStringList& instalados);

// Our own attribute that leads the text and carries the login timeout in
// seconds. Ligacao takes it out before the text reaches the driver and sets it
// as the connection's login timeout.
inline constexpr QStringView AtributoTempoLigacao = u"M10_TempoLigacao";

}  // namespace m10
