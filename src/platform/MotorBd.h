#pragma once

#include "declaration/Registos.h"
#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// One engine's open connection behind Ligacao.
class MotorBd {
public:
    virtual ~MotorBd() = default;
    // Every row of the query, read whole; a value that cannot be read intact
    // fails the query.
    virtual Resultado<Registos> consultar(const QString& sql) = 0;
};

}  // namespace m10
