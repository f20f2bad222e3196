#pragma once

#include "declaration/execucao/ResumoConferencia.h"
#include "report/TabelaRelatorio.h"

namespace m10 {

// The conference report laid out as its PDF and CSV show it.
TabelaRelatorio tabelaResumoConferencia(const ResumoConferencia& resumo);

}  // namespace m10
