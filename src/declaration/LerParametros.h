#pragma once

#include "declaration/CampoDeclaracao.h"
#include "declaration/FonteDados.h"
#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// The four company parameters where they are being filled (the window's
// fields, a run's values), each one of ParametrosEmpresa.
class CamposParametros {
public:
    virtual ~CamposParametros() = default;
    virtual QString valorCampo(CampoDeclaracao parametro) const = 0;
    virtual void definirCampo(CampoDeclaracao parametro, const QString& valor) = 0;
};

// Fills the parameter fields whose text is exactly empty from the company
// record (`Empresa`, numreg 1).
Estado LerParametros(FonteDados& bd, CamposParametros& campos);
void LimpaParametros(CamposParametros& campos);

}  // namespace m10
