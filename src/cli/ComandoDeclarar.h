#pragma once

#include "cli/LinhaComandos.h"

namespace m10 {

// "modelo10-cli --ano ... --ficheiro ... --base-dados ...": the declaration run.
int comandoDeclarar(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                    const AmbienteCli& ambiente);

}  // namespace m10
