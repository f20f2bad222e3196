#pragma once

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QString>

namespace m10 {

// The summary of a written declaration on standard output: one line per
// item, the values in a column, amounts aligned to the right.
QString resumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado);

}  // namespace m10
