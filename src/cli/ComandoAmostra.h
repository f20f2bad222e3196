#pragma once

#include "cli/Subcomando.h"

#include <QString>

namespace m10 {

// "modelo10-cli amostra --pasta DIR": writes the sample server into DIR.
int comandoAmostra(const ChamadaSubcomando& chamada);
QString ajudaAmostra();

}  // namespace m10
