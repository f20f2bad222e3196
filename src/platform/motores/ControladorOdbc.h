#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

namespace m10 {

// The SQL Server driver the program prefers, and tells the clerk to install.
inline constexpr QStringView ControladorSqlServerRecomendado = u"ODBC Driver 18 for SQL Server";

// The ODBC driver this system asks for SQL Server: FreeTDS (registered by the
// set-up) away from Windows; on Windows the one chosen among those installed.
QString controladorOdbc();

// The drivers whose connection strings are written alike: SQL Server's own
// (the Windows drivers, by their names) and FreeTDS (any other name).
enum class FamiliaControlador { SqlServer, FreeTds };
FamiliaControlador familiaControlador(const QString& controlador);

// The major version of a SQL Server driver by its name ("ODBC Driver 18 for
// SQL Server": 18); 0 for the old "SQL Server" driver or any other.
int versaoControlador(const QString& controlador);

// The ODBC drivers the driver manager knows, by name (SQLDrivers); empty when
// it cannot be asked.
QStringList controladoresOdbcInstalados();

// The SQL Server driver that Windows connections ask for, among the installed
// ones: "ODBC Driver 18 for SQL Server", else 17, else the old "SQL Server"
// driver that every Windows has (also when the list is empty).
QString escolherControladorSqlServer(const QStringList& instalados);

}  // namespace m10
