#pragma once

#include "declaration/CamposDeclaracao.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/TotaisDeclaracao.h"

#include <QString>

namespace m10 {

// What a written declaration holds, a few lines for people: the file, the
// year and the four company values it carries (those not `dados` on the
// command line marked with the database they were read from), the databases
// and the totals.
QString ResumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado);

// An amount in euros with two decimals, or four when it has a fraction of a cent.
QString TextoMontante(Moeda valor);

}  // namespace m10
