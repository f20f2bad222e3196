#pragma once

#include "declaration/execucao/LigadorBd.h"
#include "declaration/lote/ExecucaoLote.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <mutex>
#include <vector>

namespace m10 {

// The threads of a batch, and how the calling thread waits for them: up to
// `quantos` workers, each with its own way to the databases, made on it when
// it first needs one; what they report is queued, and handed on by the
// calling thread while it waits. Nothing here reads a database or judges a
// company.
class FiosLote {
public:
    // What the threads report, kept until the calling thread hands it on.
    class Fila {
    public:
        // The next item of `fase` is begun: counted and told in the same
        // step, so that the positions arrive in order.
        void comecar(ProgressoLote::Fase fase, int total, const QString& nome, const QStringList& bases = {});
        // An item of `fase` is done.
        void terminar(ProgressoLote::Fase fase);
        void entregar(const ReceptorProgressoLote& receptor);

    private:
        std::mutex exclusao_;
        std::vector<ProgressoLote> pendentes_;
        ProgressoLote verificacao_;
        ProgressoLote declaracao_;
    };

    FiosLote(const FabricaLigador& fabrica, const std::function<bool()>& cancelado, int quantos,
             const ReceptorProgressoLote& progresso, const std::function<void()>& enquantoEspera);

    // Whether the run was cancelled: no item begins after it is.
    bool parar() const { return cancelado_ && cancelado_(); }
    Fila& fila() { return fila_; }

    // `tarefa` once for each index below `total`, on up to `quantos` threads,
    // each with its own LigadorBd.
    void executar(int total, const std::function<void(LigadorBd& ligador, int indice)>& tarefa);

private:
    const FabricaLigador& fabrica_;
    const std::function<bool()>& cancelado_;
    int quantos_;
    const ReceptorProgressoLote& progresso_;
    const std::function<void()>& enquantoEspera_;
    Fila fila_;
};

}  // namespace m10
