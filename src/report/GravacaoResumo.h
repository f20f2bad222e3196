#pragma once

#include "declaration/Ano.h"
#include "declaration/Resultado.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"
#include "report/TabelaResumo.h"

#include <QString>

namespace m10 {

// Saves a report at `caminho`, as PDF or CSV by the name's extension, in
// place of nothing or of a file of kind `tipo` only, and only once the new
// one is complete. The PDF carries the table's title and the year `ano`.
Estado gravarResumo(const TabelaResumo& tabela, const Ano& ano, const TipoFicheiroGravado& tipo,
                    const QString& caminho);

}  // namespace m10
