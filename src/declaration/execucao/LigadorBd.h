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
};

// Makes a LigadorBd for one thread of a batch; `cancelado` is what its waits
// must heed. Each thread has its own: a connection never crosses threads.
using FabricaLigador = std::function<std::unique_ptr<LigadorBd>(const std::function<bool()>& cancelado)>;

}  // namespace m10
