#pragma once

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QDate>

class QWidget;

namespace m10 {

// The end of a run that wrote its file, in the window: what was declared
// and the tax numbers that fail their check, in a box that offers "Guardar
// resumo…" (the conference report, saved where the clerk says) until the
// clerk closes it with OK. `hoje` dates the report.
void mostrarDeclaracaoGravada(QWidget* janela, const ResultadoDeclaracao& resultado,
                              const CamposDeclaracao& campos, const TotaisDeclaracao& totais, QDate hoje);

}  // namespace m10
