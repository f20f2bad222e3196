/*
 * Wires a batch run to the progress window. ExecucaoLote reports each step into the window, and
 * while it waits it calls back so the window can repaint and its cancel state can be copied into
 * an atomic flag that the workers poll.
 */
#include "gui/LoteComProgresso.h"

#include "gui/CursorOcupado.h"
#include "gui/JanelaProgresso.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"

#include <atomic>
#include <memory>

namespace m10 {

ResultadoLote executarLoteComProgresso(QWidget* pai, const DefinicoesLigacao& definicoes,
                                       const Relogio& relogio, const PedidoLote& pedido,
                                       std::chrono::milliseconds esperaProgresso)
{
    CursorOcupado ocupado;
    JanelaProgresso progresso(pai, esperaProgresso, static_cast<int>(pedido.bases.size()));
    // The workers never touch the window: they read this flag, which this
    // thread copies from the window while it waits.
    std::atomic<bool> cancelado{false};
    const std::function<bool()> pedidoCancelar = [&cancelado] { return cancelado.load(); };

    GravadorFicheiroAtomico gravador(ficheirosBasesDados(definicoes));
    ExecucaoLote execucao(fabricaLigadorServidor(definicoes), gravador, relogio);
    execucao.aoProgredir([&progresso](const ProgressoLote& p) { progresso.mostrar(p); });
    // Only this callback reads the window's cancel button. Once set, the flag stays true until the
    // run returns.
    execucao.enquantoEspera([&] {
        progresso.respirar();
        if (progresso.wasCanceled()) cancelado = true;
    });
    return execucao.executar(pedido, pedidoCancelar);
}

}  // namespace m10
