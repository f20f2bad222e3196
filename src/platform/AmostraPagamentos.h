#pragma once

#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// Fills `pasta` with a sample server for the embedded engine: EMPA.db and
// EMPB.db, two companies of a few dozen employees with three years of
// payroll, and OUTRA.db, a database of another application. The content is
// always the same, so the declarations made from it are too.
Estado CriarAmostraPagamentos(const QString& pasta);

}  // namespace m10
