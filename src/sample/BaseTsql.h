#pragma once

#include "sample/BaseSqlite.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace m10 {

// The rows of an INSERT at most: SQL Server's limit for a list of values.
inline constexpr int LinhasPorInsercaoTsql = 1000;

// The T-SQL that makes the tables given, with their rows, in the current
// database of a SQL Server: for each table its CREATE TABLE, with the types
// its columns declare unless `tipos` names another ("TABLE.Column", as a
// payroll program of the kind declares it on that server), its index, and
// INSERTs of up to LinhasPorInsercaoTsql rows. Each text is one request.
QStringList instrucoesTsql(const QList<TabelaBase>& tabelas, const QMap<QString, QString>& tipos = {});

// The types a payroll program of this kind gives the payroll tables' columns
// on SQL Server ("TABLE.Column"): years and months as smallint, codes and
// numbers as varchar (in the server's code page, accents included), names as
// nvarchar, amounts as money, quantities as decimal.
QMap<QString, QString> tiposPagamentosServidor();

// A value as T-SQL writes it: NULL; a number as it is (a binary floating
// point one with its exponent, so that it is one of that type, exact to the
// last bit); a text as a Unicode literal with its quotes doubled; bytes in hex.
QString literalTsql(const QVariant& valor);

// A name as a T-SQL identifier, between brackets.
QString identificadorTsql(const QString& nome);

}  // namespace m10
