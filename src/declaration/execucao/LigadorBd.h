#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"

#include <QString>

#include <functional>
#include <memory>

namespace m10 {

// Opens a named company database of the configured server (`LIgarBd`).
class LigadorBd {
public:
    virtual ~LigadorBd() = default;
    virtual Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& empresa) = 0;
    // Whether a connection is worth keeping open from a database's check to
    // its declaration: it saves a server's round trips, nothing where the
    // database is a file of this machine.
    virtual bool valeGuardarLigacoes() const { return true; }
};

// Makes a LigadorBd for one thread of a batch; `cancelado` is what its waits
// must heed. Each thread has its own, and a connection is used by one thread
// at a time: one that checked a database may be handed, once every check is
// done, to the thread that declares its company (ExecucaoLote).
using FabricaLigador = std::function<std::unique_ptr<LigadorBd>(const std::function<bool()>& cancelado)>;

}  // namespace m10
