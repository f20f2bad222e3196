#pragma once

#include "declaration/CamposDeclaracao.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/TotaisDeclaracao.h"

#include <QString>

namespace m10 {

// What a written declaration holds, a few lines for people.
QString ResumoDeclaracao(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado);

// An amount in euros with two decimals, or four when it has a fraction of a cent.
QString TextoMontante(Moeda valor);

}  // namespace m10
