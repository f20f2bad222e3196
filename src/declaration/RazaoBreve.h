#pragma once

#include "declaration/Falha.h"

#include <QString>

namespace m10 {

// A failure in a few words, for a line of a list where the whole message
// does not fit ("tempo limite esgotado", "base de dados ocupada").
QString razaoBreve(const Falha& falha);

}  // namespace m10
