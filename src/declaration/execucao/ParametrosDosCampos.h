#pragma once

#include "declaration/execucao/LerParametros.h"
#include "declaration/ficheiro/CamposDeclaracao.h"

namespace m10 {

// The company parameters of a run's values, for LerParametros to fill.
class ParametrosDosCampos final : public CamposParametros {
public:
    explicit ParametrosDosCampos(CamposDeclaracao& campos) : campos_(campos) {}
    QString valorCampo(CampoDeclaracao parametro) const override
    {
        return valorParametro(campos_, parametro);
    }
    void definirCampo(CampoDeclaracao parametro, const QString& valor) override
    {
        definirParametro(campos_, parametro, valor);
    }

private:
    CamposDeclaracao& campos_;
};

}  // namespace m10
