#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"

namespace m10 {

// `ok` true only when ParamApl's application code starts with "1QOR" (any
// case). A database that answers without that table, column, row or code is
// not ours: `ok` false. Any other failure (locked, damaged, connection lost,
// time limit) is returned: a company must never drop out of a declaration
// because it could not be read.
Estado VerificaBD(FonteDados& bd, bool& ok);

}  // namespace m10
