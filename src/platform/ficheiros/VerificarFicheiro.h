#pragma once

#include "declaration/Resultado.h"
#include "declaration/verificacao/VerificacaoDeclaracao.h"

#include <QString>

namespace m10 {

// Checks the declaration file at `caminho` as VerificadorDeclaracao does,
// reading it a piece at a time, never whole: `receptor` gets each problem
// listed as it is found. A failure (origin Ficheiro) when there is no file
// there, when it is a folder or not a regular file (a FIFO or a device would
// be read forever, or change under the check), or when it cannot be read;
// what `receptor` was given by then stands.
Resultado<VerificacaoDeclaracao> verificarFicheiro(const QString& caminho, bool estrito,
                                                   ReceptorProblemas receptor);

}  // namespace m10
