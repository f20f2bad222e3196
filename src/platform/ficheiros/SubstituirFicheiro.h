#pragma once

#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// Renames `origem` to `destino` in one step, replacing a file already there
// (Windows' own rename refuses to). `origem` must not be open.
Estado substituirFicheiro(const QString& origem, const QString& destino);

}  // namespace m10
