#pragma once

#include "declaration/Resultado.h"
#include "declaration/lote/ResumoLote.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"

#include <QString>

namespace m10 {

// The batch report: only an earlier report of this program (of a batch or
// of one declaration), PDF or CSV, or an empty file is replaced.
TipoFicheiroGravado tipoResumoLote();

// Saves the batch report at `caminho`, as PDF or CSV by the name's
// extension, replacing the file there only once the new one is complete.
Estado gravarResumoLote(const ResumoLote& resumo, const QString& caminho);

}  // namespace m10
