#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

// The sample's databases that already exist in `pasta`, by name.
QStringList basesAmostraExistentes(const QString& pasta);

// Fills `pasta` with a sample server for the embedded engine: EMPA.db and
// EMPB.db, two companies of a few dozen employees with three years of
// payroll, and OUTRA.db, a database of another application. The content is
// always the same, so the declarations made from it are too.
//
// Databases already there are replaced only when `substituir` is true, and
// never lost: each new one is written beside under a temporary name, and the
// three are put in place only once all are complete.
Estado criarAmostraPagamentos(const QString& pasta, bool substituir);

}  // namespace m10
