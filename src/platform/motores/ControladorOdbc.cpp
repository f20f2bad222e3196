#include "platform/motores/ControladorOdbc.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <QRegularExpression>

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
    return controlador.compare(QStringLiteral("SQL Server"), Qt::CaseInsensitive) == 0 ||
                   versaoControlador(controlador)
               ? FamiliaControlador::SqlServer
               : FamiliaControlador::FreeTds;
}

int versaoControlador(const QString& controlador)
{
    static const QRegularExpression versao(QStringLiteral("^ODBC Driver (\\d+) for SQL Server$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch encontrado = versao.match(controlador);
    return encontrado.hasMatch() ? encontrado.captured(1).toInt() : 0;
}

QStringList controladoresOdbcInstalados()
{
    QStringList nomes;
    SQLHENV ambiente = SQL_NULL_HENV;
    if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &ambiente))) return nomes;
    SQLSetEnvAttr(ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    std::array<SQLWCHAR, 512> nome{};
    std::array<SQLWCHAR, 2048> atributos{};
    SQLUSMALLINT direcao = SQL_FETCH_FIRST;
    for (;;) {
        SQLSMALLINT comprimento = 0, comprimentoAtributos = 0;
        const SQLRETURN r =
            SQLDriversW(ambiente, direcao, nome.data(), static_cast<SQLSMALLINT>(nome.size()), &comprimento,
                        atributos.data(), static_cast<SQLSMALLINT>(atributos.size()), &comprimentoAtributos);
        if (!SQL_SUCCEEDED(r)) break;
        nomes.append(QString(reinterpret_cast<const QChar*>(nome.data()),
                             std::min<qsizetype>(comprimento, nome.size() - 1)));
        direcao = SQL_FETCH_NEXT;
    }
    SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
    return nomes;
}

QString escolherControladorSqlServer(const QStringList& instalados)
{
    for (const QString& preferido :
         {QStringLiteral("ODBC Driver 18 for SQL Server"), QStringLiteral("ODBC Driver 17 for SQL Server")}) {
        for (const QString& nome : instalados) {
            if (nome.compare(preferido, Qt::CaseInsensitive) == 0) return nome;
        }
    }
    return QStringLiteral("SQL Server");
}

}  // namespace m10
