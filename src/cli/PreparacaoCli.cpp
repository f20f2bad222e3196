/*
 * Builds what a command-line declaration or batch starts from, using the parsed common options and
 * the environment: the connection settings, the report path and a clock. It also checks the
 * report's destination, so that it is judged before any database is read.
 */
#include "cli/PreparacaoCli.h"

#include "cli/DefinicoesCli.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/servidor/OperacoesServidor.h"

#include <utility>

namespace m10 {

Resultado<PreparacaoCli> PreparacaoCli::preparar(const OpcoesComuns& opcoes, const AmbienteCli& ambiente)
{
    Resultado<DefinicoesLigacao> definicoes =
        definicoesCli(opcoes.servidor, opcoes.utilizador, ambiente.passwordAmbiente, ambiente.pastaPrograma,
                      opcoes.tempoLimite, opcoes.autenticacao);
    if (!definicoes) return definicoes.falha();
    // Lives for the whole program, so the pointer kept in relogio_ stays valid after preparar
    // returns.
    static const RelogioSistema relogioSistema;
    PreparacaoCli preparacao;
    preparacao.definicoes_ = std::move(*definicoes);
    preparacao.resumo_ = opcoes.resumo;
    preparacao.relogio_ = ambiente.relogio ? ambiente.relogio : &relogioSistema;
    return preparacao;
}

Estado PreparacaoCli::verificarResumo(const TipoFicheiroGravado& tipo) const
{
    if (resumo_.isEmpty()) return {};
    const Estado destino = verificarDestino(resumo_, tipo, ficheirosBasesDados(definicoes_));
    if (destino) return {};
    Falha falha = destino.falha();
    // Keeps the failure's origin, which sets the exit status, and adds TextoNadaGravado on a new
    // line after its text.
    falha.descricao += u'\n' + TextoNadaGravado;
    return falha;
}

}  // namespace m10
