#pragma once

#include "declaration/execucao/ResumoConferencia.h"
#include "report/TabelaResumo.h"

namespace m10 {

// The conference report laid out as its PDF and CSV show it.
TabelaResumo tabelaResumoConferencia(const ResumoConferencia& resumo);

}  // namespace m10
