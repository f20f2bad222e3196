#pragma once

#include "declaration/Registos.h"
#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// What the declaration needs of an open database connection.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    virtual Resultado<Registos> Consultar(const QString& sql) = 0;
    virtual void Fechar() = 0;
};

}  // namespace m10
