#pragma once

#include "declaration/Falha.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/GravadorDiferido.h"

#include <optional>

namespace m10 {

// The end of a run whose writes were kept back (`diferido`) until it could be
// judged whole: a strict declaration on the command line, each company of a
// batch. Once written, a declaration with a failing number or a later year
// is refused with `estrito` and nothing is written; otherwise the file goes
// to disk now, or why it could not. Nothing returned: the result says how
// the run ended.
std::optional<Falha> concluirDiferida(const ResultadoDeclaracao& resultado, GravadorDiferido& diferido,
                                      bool estrito);

}  // namespace m10
