#pragma once

#include "declaration/Resultado.h"
#include "declaration/ResumoConferencia.h"

#include <QString>

namespace m10 {

// Saves the report at `caminho`, as PDF or CSV by the name's extension,
// replacing the file there only once the new one is complete.
Estado gravarResumoConferencia(const ResumoConferencia& resumo, const QString& caminho);

}  // namespace m10
