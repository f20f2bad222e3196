#pragma once

#include "declaration/Ano.h"
#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <functional>

namespace m10 {

// Reads one year of movements of the connected database into the totals,
// after the slots already held. Progress: (employees read, employees listed).
Estado LerMovimentos(FonteDados& bd, Ano ano, TotaisDeclaracao& totais,
                     const std::function<void(int, int)>& progresso = {});

}  // namespace m10
