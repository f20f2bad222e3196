#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"
#include "declaration/ficheiro/CampoDeclaracao.h"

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

// What a NULL column of the company record is: a failure that stops the
// reading, or a value the record does not give, its field left empty for the
// caller to name as missing, as an empty text would be.
enum class ColunaNula { Falha, EmFalta };

// Fills the parameter fields whose text is exactly empty from the company
// record (`Empresa`, numreg 1).
Estado LerParametros(FonteDados& bd, CamposParametros& campos, ColunaNula nula = ColunaNula::Falha);
void LimpaParametros(CamposParametros& campos);

}  // namespace m10
