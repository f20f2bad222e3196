/*
 * Runs a batch's work for each index on worker threads, giving each thread a database connector
 * made the first time that thread asks for one. Progress reports from the workers are queued under
 * a mutex by Fila, which keeps one running ProgressoLote per phase and queues a copy of it at each
 * begin and end. executar passes the parallel runner a stop check and a waiting step, and that
 * step hands the queued reports to the receiver and then calls the wait hook.
 */
#include "declaration/lote/FiosLote.h"

#include "declaration/lote/TrabalhoParalelo.h"

#include <algorithm>
#include <memory>

namespace m10 {
namespace {

// Each thread's own way to the databases, made on that thread when it first needs it.
class LigadoresPorFio {
public:
    // The vector starts with `fios` empty slots. `fabrica` and `cancelado` are held by reference,
    // so both must outlive this object, which lives only for one executar call.
    LigadoresPorFio(const FabricaLigador& fabrica, const std::function<bool()>& cancelado, int fios)
        : fabrica_(fabrica), cancelado_(cancelado), ligadores_(static_cast<std::size_t>(fios))
    {
    }

    LigadorBd& de(int fio)
    {
        // `fio` must be below the `fios` given to the constructor.
        std::unique_ptr<LigadorBd>& ligador = ligadores_[static_cast<std::size_t>(fio)];
        // A slot that has no connector yet gets one from the factory, which is passed the same
        // cancel check.
        if (!ligador) ligador = fabrica_(cancelado_);
        return *ligador;
    }

private:
    const FabricaLigador& fabrica_;
    const std::function<bool()>& cancelado_;
    std::vector<std::unique_ptr<LigadorBd>> ligadores_;
};

}  // namespace

void FiosLote::Fila::comecar(ProgressoLote::Fase fase, int total, const QString& nome,
                             const QStringList& bases)
{
    // Counting the position and queuing the copy under one lock keeps the queue in position order:
    // of two items begun at once, position 2 is always queued before 3.
    const std::lock_guard<std::mutex> l(exclusao_);
    ProgressoLote& atual = fase == ProgressoLote::Fase::Verificacao ? verificacao_ : declaracao_;
    atual.fase = fase;
    atual.total = total;
    ++atual.posicao;
    atual.nome = nome;
    atual.bases = bases;
    // A copy is queued, so later counts do not change reports that are still waiting.
    pendentes_.push_back(atual);
}

void FiosLote::Fila::terminar(ProgressoLote::Fase fase)
{
    const std::lock_guard<std::mutex> l(exclusao_);
    ProgressoLote& atual = fase == ProgressoLote::Fase::Verificacao ? verificacao_ : declaracao_;
    ++atual.terminados;
    pendentes_.push_back(atual);
}

void FiosLote::Fila::entregar(const ReceptorProgressoLote& receptor)
{
    std::vector<ProgressoLote> agora;
    {
        const std::lock_guard<std::mutex> l(exclusao_);
        // The swap happens under the lock and the receiver is called outside it, so workers never
        // wait on a slow receiver.
        agora.swap(pendentes_);
    }
    // With no receiver the reports are still taken out and dropped, so the queue does not grow.
    if (!receptor) return;
    for (const ProgressoLote& p : agora) receptor(p);
}

FiosLote::FiosLote(const FabricaLigador& fabrica, const std::function<bool()>& cancelado, int quantos,
                   const ReceptorProgressoLote& progresso, const std::function<void()>& enquantoEspera)
    : fabrica_(fabrica),
      cancelado_(cancelado),
      quantos_(std::max(1, quantos)),
      progresso_(progresso),
      enquantoEspera_(enquantoEspera)
{
}

void FiosLote::executar(int total, const std::function<void(LigadorBd& ligador, int indice)>& tarefa)
{
    // Connectors exist only for this call: each executar starts with none and destroys them when
    // it returns.
    LigadoresPorFio ligadores(fabrica_, cancelado_, quantos_);
    executarEmParalelo(
        total, quantos_, [&](int fio, int indice) { tarefa(ligadores.de(fio), indice); },
        [this] { return parar(); },
        [this] {
            fila_.entregar(progresso_);
            if (enquantoEspera_) enquantoEspera_();
        });
}

}  // namespace m10
