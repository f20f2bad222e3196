#pragma once

#include "platform/motores/DiagnosticoOdbc.h"

#include <QString>

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <optional>

namespace m10 {

// What every ODBC call of the program needs: its text as ODBC's wide
// functions take it, and what a handle's diagnostics say.

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters must be UTF-16 units");

const SQLWCHAR* largo(const QString& texto);
QString deLargo(const SQLWCHAR* texto, qsizetype unidades);

// A query's text as ODBC's wide functions take it, with its length: a NUL
// inside an employee number must not end the request early.
SQLWCHAR* textoSql(const QString& sql);
SQLINTEGER comprimentoSql(const QString& sql);

// Every diagnostic record of a handle, read as what they say together.
// `primeiroSqlstate` gets the first record's SQLSTATE.
ErroMotor diagnostico(SQLSMALLINT tipo, SQLHANDLE alca, FaseOdbc fase, QString* primeiroSqlstate = nullptr);

// What a statement's call that did not end in SQL_NO_DATA says: nothing when
// it succeeded or only warned, its error otherwise. A driver may pass on a
// server's error as a success "with information" (FreeTDS does, for an
// error after a row it has fetched).
std::optional<ErroMotor> erroDaChamada(SQLRETURN r, SQLHSTMT instrucao);

// A statement's handle, freed when it goes out of scope.
struct InstrucaoOdbc {
    SQLHSTMT alca = SQL_NULL_HSTMT;
    InstrucaoOdbc() = default;
    InstrucaoOdbc(const InstrucaoOdbc&) = delete;
    InstrucaoOdbc& operator=(const InstrucaoOdbc&) = delete;
    ~InstrucaoOdbc()
    {
        if (alca != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, alca);
    }
};

}  // namespace m10
