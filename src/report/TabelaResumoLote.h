#pragma once

#include "declaration/lote/ResumoLote.h"
#include "report/TabelaResumo.h"

namespace m10 {

// The batch report laid out as its PDF and CSV show it: one line per
// company. A failure when the totals cannot be summed.
Resultado<TabelaResumo> tabelaResumoLote(const ResumoLote& resumo);

}  // namespace m10
