/*
 * Runs one command-line declaration from start to end and gathers every outcome into DeclaracaoCli
 * without printing. The steps are: preparation (settings, clock and the report name), an early
 * --estrito check of the values given, the run through a server connector and an atomic file
 * writer, and finally the optional report. A stop before or after the run goes into paragem, while
 * the run's own outcome stays in resultado.
 */
#include "cli/DeclaracaoCli.h"

#include "cli/DefinicoesCli.h"
#include "cli/PreparacaoCli.h"
#include "declaration/execucao/ConclusaoDiferida.h"
#include "declaration/execucao/GravadorDiferido.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "declaration/verificacao/AvisosNif.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "report/GravacaoResumoConferencia.h"

namespace m10 {

DeclaracaoCli declararCli(const OpcoesDeclaracao& opcoes, const AmbienteCli& ambiente)
{
    DeclaracaoCli declaracao;
    declaracao.dados = opcoes.campos;
    declaracao.resumo = opcoes.resumo;
    const Resultado<PreparacaoCli> preparacao = PreparacaoCli::preparar(opcoes, ambiente);
    if (!preparacao) {
        declaracao.paragem = preparacao.falha();
        return declaracao;
    }
    // The report's name is judged before any connection, so a bad --resumo costs no database work.
    if (const Estado resumo = preparacao->verificarResumo(tipoResumoConferencia()); !resumo) {
        declaracao.paragem = resumo.falha();
        return declaracao;
    }
    const DefinicoesLigacao& definicoes = preparacao->definicoes();
    const Relogio& relogio = preparacao->relogio();
    // Values given here are judged before any database is opened; those the
    // company record proposes, once the run has read them.
    if (opcoes.estrito && parametrosEmFalta(opcoes.campos).isEmpty()) {
        declaracao.paragem = recusaEstritaDosValores(opcoes.campos, relogio.hoje());
        if (declaracao.paragem) return declaracao;
    }

    LigadorServidor ligador(definicoes);
    GravadorFicheiroAtomico gravador(ficheirosBasesDados(definicoes));
    // With --estrito nothing reaches the disk before the whole run is judged.
    GravadorDiferido diferido(gravador);
    // With --estrito the run writes into the deferred writer, which only holds the content.
    // Without it, the run writes straight to the atomic writer.
    ExecucaoDeclaracao execucao(ligador, opcoes.estrito ? static_cast<GravadorFicheiro&>(diferido) : gravador,
                                relogio);
    execucao.proporParametrosEmFalta();
    declaracao.resultado = execucao.executar(opcoes.campos, opcoes.bases, declaracao.totais);
    // A refused login gets a second line naming the likely missing source of the password.
    // origemPasswordEmFalta returns an empty string when a password was given, and then nothing is
    // added.
    if (Falha& falha = declaracao.resultado.falha; falha.causa == Causa::LoginRecusado) {
        const QString origem = origemPasswordEmFalta(opcoes.servidor, ambiente.passwordAmbiente, definicoes,
                                                     ambiente.pastaPrograma);
        if (!origem.isEmpty()) falha.descricao += u'\n' + origem;
    }
    if (opcoes.estrito) {
        // concluirDiferida settles the content held back during the run. A stop it returns ends
        // the call before any report is written.
        declaracao.paragem = concluirDiferida(declaracao.resultado, diferido, opcoes.estrito);
        if (declaracao.paragem) return declaracao;
    }

    // The report is written only when the run concluded and --resumo was given. Otherwise
    // resumoGravado stays empty.
    if (declaracao.resultado.desfecho == ResultadoDeclaracao::Desfecho::Concluida &&
        !opcoes.resumo.isEmpty()) {
        const ResultadoDeclaracao& r = declaracao.resultado;
        declaracao.resumoGravado = gravarResumoConferencia(
            ResumoConferencia::de(r.campos, declaracao.totais, r.declaradas, relogio.hoje()), opcoes.resumo);
    }
    return declaracao;
}

}  // namespace m10
