#pragma once

#include "controls/CampoEntrada.h"
#include "declaration/LerParametros.h"

#include <array>

namespace m10 {

// The four parameter fields (`Campo` 2 to 5) as they stand, copied, so that
// an operation that fails half-way changes none of them: Aplicar puts the
// result on the window.
class ParametrosEmEspera final : public CamposParametros {
public:
    explicit ParametrosEmEspera(const std::array<CampoEntrada*, 6>& campos)
    {
        for (int i = 2; i <= 5; ++i) valores_[i] = campos[i]->valor();
    }
    QString valorCampo(int indice) const override { return valores_[indice]; }
    void definirCampo(int indice, const QString& valor) override { valores_[indice] = valor; }

    void aplicar(const std::array<CampoEntrada*, 6>& campos) const
    {
        for (int i = 2; i <= 5; ++i) {
            if (campos[i]->valor() != valores_[i]) campos[i]->setValor(valores_[i]);
        }
    }

private:
    std::array<QString, 6> valores_;
};

}  // namespace m10
