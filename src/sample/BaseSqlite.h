#pragma once

#include "declaration/Resultado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace m10 {

struct ColunaTabela {
    QString nome;
    QString tipo;  // the declared type, as a SQL Server column would carry it
};

struct TabelaBase {
    QString nome;
    QList<ColunaTabela> colunas;
    QList<QVariantList> linhas;  // one value per column; a null QVariant is NULL
    QStringList indice;          // columns of an index, when the table has one
};

// The payroll tables a company database holds, with their usual column types
// and no rows: MOV (indexed on Ano, NFunc), FUNC1 (indexed on NFUNC, not
// unique), Empresa and ParamApl.
QList<TabelaBase> tabelasPagamentos();

// The table of that name in the list, or null.
TabelaBase* procurarTabela(QList<TabelaBase>& tabelas, const QString& nome);

// Creates an embedded-engine database file at `caminho`, replacing any file
// there, with the tables and rows given. Used to make sample and test
// databases; the declaration itself never writes to a database.
Estado gravarBaseSqlite(const QString& caminho, const QList<TabelaBase>& tabelas);

}  // namespace m10
