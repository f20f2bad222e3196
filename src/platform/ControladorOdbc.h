#pragma once

#include <QString>
#include <QStringList>

namespace m10 {

// The ODBC driver this system asks for SQL Server: FreeTDS (registered by the
// set-up) away from Windows; on Windows the one chosen among those installed.
QString controladorOdbc();

// The ODBC drivers the driver manager knows, by name (SQLDrivers); empty when
// it cannot be asked.
QStringList controladoresOdbcInstalados();

// The SQL Server driver that Windows connections ask for, among the installed
// ones: "ODBC Driver 18 for SQL Server", else 17, else the old "SQL Server"
// driver that every Windows has (also when the list is empty).
QString escolherControladorSqlServer(const QStringList& instalados);

}  // namespace m10
