#pragma once

#include "declaration/Resultado.h"
#include "sample/BaseSqlite.h"

#include <QString>
#include <QStringList>

namespace m10 {

// The sample's databases that already exist in `pasta`, by name.
QStringList basesAmostraExistentes(const QString& pasta);

// One database of the sample: its name and its tables, with their rows.
struct BaseAmostra {
    QString nome;
    QList<TabelaBase> tabelas;
};

// The sample's databases: EMPA and EMPB, two companies of a few dozen
// employees with three years of payroll, and OUTRA, a database of another
// application. The content is always the same, so the declarations made from
// it are too.
QList<BaseAmostra> basesAmostra();

// Fills `pasta` with the sample's databases for the embedded engine, each
// NAME.db.
//
// Databases already there are replaced only when `substituir` is true, and
// never lost: each new one is written beside under a temporary name, and the
// three are put in place only once all are complete.
Estado criarAmostraPagamentos(const QString& pasta, bool substituir);

}  // namespace m10
