#pragma once

#include "declaration/execucao/LigadorBd.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/motores/EsperaBd.h"

namespace m10 {

// `LIgarBd` for the configured server: a fresh open Ligacao on the named
// database (on a SQL Server, none names the server itself). Its queries are bounded by the settings' time
// limit; `espera` says what the caller does meanwhile.
class LigadorServidor final : public LigadorBd {
public:
    explicit LigadorServidor(DefinicoesLigacao definicoes, EsperaBd espera = {});
    Resultado<std::unique_ptr<FonteDados>> LIgarBd(const QString& empresa) override;
    bool valeGuardarLigacoes() const override;

private:
    DefinicoesLigacao definicoes_;
    EsperaBd espera_;
};

// A batch's way to the configured server: a LigadorServidor for each
// thread, whose waits heed only the cancel (a worker has no events to
// process).
FabricaLigador fabricaLigadorServidor(DefinicoesLigacao definicoes);

}  // namespace m10
