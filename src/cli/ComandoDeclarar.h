#pragma once

#include "cli/Subcomando.h"

#include <QString>

namespace m10 {

// "modelo10-cli --ano ... --ficheiro ... --base-dados ...": the declaration
// run, in three steps of their own: reading the options, running, reporting.
int comandoDeclarar(const ChamadaSubcomando& chamada);
QString ajudaDeclarar();

}  // namespace m10
