#pragma once

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/lote/ExecucaoLote.h"

#include <QProgressDialog>

#include <chrono>

class QCloseEvent;

namespace m10 {

// Shown when a run lasts; modal, so that nothing else reaches the window
// while it runs. "Cancelar" (or Escape, or closing it) asks the run to stop:
// between queries, or by cancelling the one under way.
class JanelaProgresso final : public QProgressDialog {
public:
    // `totalBases`: of a single run, or of a batch.
    JanelaProgresso(QWidget* pai, std::chrono::milliseconds espera, int totalBases);

    // Where the run is: which database, reached or being reached, and how many
    // of its employees are read.
    void mostrar(const Progresso& p);
    // Where a batch is: which database is checked, then which company is
    // declared and from which databases. The first quarter of the bar is the
    // checks; the bar shows what is done.
    void mostrar(const ProgressoLote& p);

    // While a query runs: the window keeps painting, and the user reaches
    // only this window, once it shows.
    void respirar();

protected:
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;
};

}  // namespace m10
