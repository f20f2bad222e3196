#pragma once

#include "cli/AmbienteCli.h"
#include "cli/OpcoesComuns.h"
#include "declaration/Resultado.h"
#include "declaration/execucao/Relogio.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"

namespace m10 {

// What the declaration and the batch start from on the command line, before
// any database is read: the connection settings (the server, login and time
// limit given over the settings file's, which are then not even read), the
// report's destination and today's date.
class PreparacaoCli {
public:
    // A failure is the settings', with the origin that gives the exit status.
    static Resultado<PreparacaoCli> preparar(const OpcoesComuns& opcoes, const AmbienteCli& ambiente);

    const DefinicoesLigacao& definicoes() const { return definicoes_; }
    // The environment's clock, or the system's.
    const Relogio& relogio() const { return *relogio_; }

    // The report's file, judged before anything is read: found wanting only
    // after the run, what it reports would already be written without it.
    // Nothing asked, or a file of `tipo` (or none) there: fine.
    [[nodiscard]] Estado verificarResumo(const TipoFicheiroGravado& tipo) const;

private:
    DefinicoesLigacao definicoes_;
    QString resumo_;
    const Relogio* relogio_ = nullptr;
};

}  // namespace m10
