/*
 * Bridges Qt text and ODBC's wide-character calls, and turns a handle's diagnostic records into an
 * engine failure. registosDiagnostico reads the records in order until the driver has no more.
 * diagnostico passes them to erroOdbc for a given phase. erroDaChamada first lets plain success,
 * and success whose records are only warnings, through as no failure.
 */
#include "platform/motores/ChamadasOdbc.h"

#include <QList>

#include <algorithm>
#include <array>

namespace m10 {

const SQLWCHAR* largo(const QString& texto)
{
    // Points into texto's own storage, so the pointer is valid only while texto lives unchanged.
    return reinterpret_cast<const SQLWCHAR*>(texto.utf16());
}

QString deLargo(const SQLWCHAR* texto, qsizetype unidades)
{
    return QString(reinterpret_cast<const QChar*>(texto), unidades);
}

namespace {

// Every diagnostic record of a handle.
QList<RegistoDiagnostico> registosDiagnostico(SQLSMALLINT tipo, SQLHANDLE alca)
{
    QList<RegistoDiagnostico> registos;
    // Record numbers start at 1, and the loop ends at the first one the driver does not return, so
    // a handle with no records gives an empty list.
    for (SQLSMALLINT registo = 1;; ++registo) {
        std::array<SQLWCHAR, 6> sqlstate{};
        SQLINTEGER numero = 0;
        std::array<SQLWCHAR, 1024> mensagem{};
        SQLSMALLINT comprimento = 0;
        const SQLRETURN r = SQLGetDiagRecW(tipo, alca, registo, sqlstate.data(), &numero, mensagem.data(),
                                           static_cast<SQLSMALLINT>(mensagem.size()), &comprimento);
        if (!SQL_SUCCEEDED(r)) break;
        // A SQLSTATE is five characters. comprimento reports the message's full length even when
        // it was cut to fit, so it is capped at the buffer size less its terminator.
        registos.append({deLargo(sqlstate.data(), 5), numero,
                         deLargo(mensagem.data(), std::min<qsizetype>(comprimento, mensagem.size() - 1))});
    }
    return registos;
}

}  // namespace

ErroMotor diagnostico(SQLSMALLINT tipo, SQLHANDLE alca, FaseOdbc fase, QString* primeiroSqlstate)
{
    const QList<RegistoDiagnostico> registos = registosDiagnostico(tipo, alca);
    if (primeiroSqlstate && !registos.isEmpty()) *primeiroSqlstate = registos.first().sqlstate;
    return erroOdbc(registos, fase);
}

std::optional<ErroMotor> erroDaChamada(SQLRETURN r, SQLHSTMT instrucao)
{
    if (r == SQL_SUCCESS) return std::nullopt;
    const QList<RegistoDiagnostico> registos = registosDiagnostico(SQL_HANDLE_STMT, instrucao);
    // soAvisos is true for an empty list, so success with information and no records is no
    // failure.
    if (r == SQL_SUCCESS_WITH_INFO && soAvisos(registos)) return std::nullopt;
    return erroOdbc(registos, FaseOdbc::Consulta);
}

SQLWCHAR* textoSql(const QString& sql)
{
    return const_cast<SQLWCHAR*>(largo(sql));
}

SQLINTEGER comprimentoSql(const QString& sql)
{
    // Counts UTF-16 units, the unit ODBC's wide functions measure in, matching textoSql's buffer.
    return static_cast<SQLINTEGER>(sql.size());
}

}  // namespace m10
