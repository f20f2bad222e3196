#pragma once

#include "declaration/ExecucaoDeclaracao.h"
#include "platform/ConstrutorLigacao.h"

namespace m10 {

// `LIgarBd` for the configured server: a fresh open Ligacao on the named database.
class LigadorServidor final : public LigadorBd {
public:
    explicit LigadorServidor(DefinicoesLigacao definicoes) : definicoes_(std::move(definicoes)) {}
    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& empresa) override;

private:
    DefinicoesLigacao definicoes_;
};

}  // namespace m10
