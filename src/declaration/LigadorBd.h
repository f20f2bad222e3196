#pragma once

#include "declaration/FonteDados.h"
#include "declaration/Resultado.h"

#include <QString>

#include <memory>

namespace m10 {

// Opens a named company database of the configured server (`LIgarBd`).
class LigadorBd {
public:
    virtual ~LigadorBd() = default;
    virtual Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& empresa) = 0;
};

}  // namespace m10
