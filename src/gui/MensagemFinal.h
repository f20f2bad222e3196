#pragma once

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QString>

namespace m10 {

// What the clerk learns at the end of a run: the run's message and, when a
// file was written, what it declares (as the command line's summary says it),
// its path on a line of its own. `dados` are the values the clerk typed.
QString mensagemFinal(const ResultadoDeclaracao& resultado, const CamposDeclaracao& dados,
                      const TotaisDeclaracao& totais);

}  // namespace m10
