#pragma once

#include "controls/CampoEntrada.h"
#include "declaration/execucao/LerParametros.h"
#include "gui/CamposJanela.h"

#include <array>

namespace m10 {

// The four parameter fields as they stand, copied, so that an operation that
// fails half-way changes none of them: aplicar puts the result on the window.
class ParametrosEmEspera final : public CamposParametros {
public:
    explicit ParametrosEmEspera(const std::array<CampoEntrada*, 6>& campos)
    {
        for (const CampoDeclaracao parametro : ParametrosEmpresa)
            valor(parametro) = campos[numeroCampo(parametro)]->valor();
    }
    QString valorCampo(CampoDeclaracao parametro) const override { return valores_[numeroCampo(parametro)]; }
    void definirCampo(CampoDeclaracao parametro, const QString& novo) override { valor(parametro) = novo; }

    void aplicar(const std::array<CampoEntrada*, 6>& campos) const
    {
        for (const CampoDeclaracao parametro : ParametrosEmpresa) {
            CampoEntrada* campo = campos[numeroCampo(parametro)];
            const QString& novo = valores_[numeroCampo(parametro)];
            if (campo->valor() != novo) campo->setValor(novo);
        }
    }

private:
    QString& valor(CampoDeclaracao parametro) { return valores_[numeroCampo(parametro)]; }

    std::array<QString, 6> valores_;  // by control number
};

}  // namespace m10
