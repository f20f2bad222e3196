#pragma once

#include "declaration/execucao/Relogio.h"
#include "declaration/lote/ExecucaoLote.h"
#include "platform/definicoes/DefinicoesLigacao.h"

#include <QWidget>

#include <chrono>

namespace m10 {

// Runs a batch on the configured server behind the progress window: the
// databases are read on threads of their own, each with its own connection,
// while this thread keeps the windows painting and takes no input but the
// progress window's. "Cancelar" (or Escape) stops it between companies and
// cancels the queries under way; what was written stays. The progress window
// appears once the run has lasted `esperaProgresso`.
ResultadoLote executarLoteComProgresso(QWidget* pai, const DefinicoesLigacao& definicoes,
                                       const Relogio& relogio, const PedidoLote& pedido,
                                       std::chrono::milliseconds esperaProgresso);

}  // namespace m10
