#pragma once

#include "cli/Subcomando.h"

#include <QString>

namespace m10 {

// "modelo10-cli lote --ano ... --pasta ...": every company of the server, or
// of the databases given, declared into a file of its own. Reading the
// options, running and reporting are steps of their own, as the declaration's.
int comandoLote(const ChamadaSubcomando& chamada);
QString ajudaLote();

}  // namespace m10
