/*
 * Picks and classifies the ODBC driver used for SQL Server. On Windows, controladorOdbc asks the
 * driver manager for the installed drivers and lets escolherControladorSqlServer choose among
 * them; elsewhere it names FreeTDS. familiaControlador and versaoControlador read only the name
 * they are given, so they work the same whatever driver is installed.
 */
#include "platform/motores/ControladorOdbc.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <array>

namespace m10 {

QString controladorOdbc()
{
#ifdef Q_OS_WIN
    return escolherControladorSqlServer(controladoresOdbcInstalados());
#else
    return QStringLiteral("FreeTDS");
#endif
}

FamiliaControlador familiaControlador(const QString& controlador)
{
    // The old driver's exact name, or any name versaoControlador reads as versioned, is the
    // SqlServer family; everything else is FreeTds. "ODBC Driver 17 for SQL Server" gives 17,
    // which is non-zero, so SqlServer.
    return controlador.compare(QStringLiteral("SQL Server"), Qt::CaseInsensitive) == 0 ||
                   versaoControlador(controlador)
               ? FamiliaControlador::SqlServer
               : FamiliaControlador::FreeTds;
}

// By hand: no regular expression on the batch's threads (docs/CONVENCOES.md).
int versaoControlador(const QString& controlador)
{
    const QLatin1StringView antes("ODBC Driver "), depois(" for SQL Server");
    // The name must be longer than prefix and suffix together, so a name with nothing between them
    // gives 0.
    if (controlador.size() <= antes.size() + depois.size() ||
        !controlador.startsWith(antes, Qt::CaseInsensitive) ||
        !controlador.endsWith(depois, Qt::CaseInsensitive))
        return 0;
    const QStringView numero = QStringView(controlador).sliced(antes.size()).chopped(depois.size());
    // Only ASCII digits may stand between prefix and suffix, because toInt alone would also take a
    // leading sign.
    if (!std::all_of(numero.begin(), numero.end(), [](QChar c) { return c >= u'0' && c <= u'9'; })) return 0;
    bool lido = false;
    const int versao = numero.toInt(&lido);
    // A digit string too large for int fails toInt and also gives 0.
    return lido ? versao : 0;
}

QStringList controladoresOdbcInstalados()
{
    QStringList nomes;
    SQLHENV ambiente = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &ambiente))) return nomes;
    // The environment must be set to ODBC 3 behaviour before SQLDrivers may use it.
    SQLSetEnvAttr(ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::array<SQLWCHAR, 512> nome{};
    std::array<SQLWCHAR, 2048> atributos{};
    // The first call starts the driver list and each later one moves on. The loop stops when the
    // driver manager returns SQL_NO_DATA or an error.
    SQLUSMALLINT direcao = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT comprimento = 0, comprimentoAtributos = 0;
        const SQLRETURN r =
            SQLDriversW(ambiente, direcao, nome.data(), static_cast<SQLSMALLINT>(nome.size()), &comprimento,
                        atributos.data(), static_cast<SQLSMALLINT>(atributos.size()), &comprimentoAtributos);
        if (!SQL_SUCCEEDED(r)) break;
        // comprimento is the full name length even when the name was cut, so it is capped at the
        // buffer less its terminator.
        nomes.append(QString(reinterpret_cast<const QChar*>(nome.data()),
                             std::min<qsizetype>(comprimento, nome.size() - 1)));
        direcao = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
    return nomes;
}

QString escolherControladorSqlServer(const QStringList& instalados)
{
    // Preference order outranks installed order: with 17 listed before 18, 18 is still chosen.
    // Matching ignores case, but the name is returned as installed.
    for (const QString& preferido :
         {ControladorSqlServerRecomendado.toString(), QStringLiteral("ODBC Driver 17 for SQL Server")}) {
        for (const QString& nome : instalados) {
            if (nome.compare(preferido, Qt::CaseInsensitive) == 0) return nome;
        }
    }
    return QStringLiteral("SQL Server");
}

}  // namespace m10
