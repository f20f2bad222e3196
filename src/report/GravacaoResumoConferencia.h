#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"

#include <QString>

namespace m10 {

// The report: only an earlier report of this program, PDF or CSV, or an
// empty file (as a declaration: what a file chooser or a script that
// reserves the name leaves) is replaced.
TipoFicheiroGravado tipoResumoConferencia();

// Saves the report at `caminho`, as PDF or CSV by the name's extension,
// replacing the file there only once the new one is complete.
Estado gravarResumoConferencia(const ResumoConferencia& resumo, const QString& caminho);

}  // namespace m10
