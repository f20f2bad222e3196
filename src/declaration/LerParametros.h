#pragma once

#include "declaration/FonteDados.h"
#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// The four parameter fields of the window (`Campo` 2 to 5).
class CamposParametros {
public:
    virtual ~CamposParametros() = default;
    virtual QString valorCampo(int indice) const = 0;
    virtual void definirCampo(int indice, const QString& valor) = 0;
};

// Fills the parameter fields whose text is exactly empty from the company
// record (`Empresa`, numreg 1).
Estado LerParametros(FonteDados& bd, CamposParametros& campos);
void LimpaParametros(CamposParametros& campos);

}  // namespace m10
