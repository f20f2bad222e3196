#include "cli/LoteCli.h"

#include "cli/DefinicoesCli.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/Relogio.h"
#include "declaration/ResumoLote.h"
#include "platform/DestinoDeclaracao.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"
#include "platform/OperacoesServidor.h"
#include "report/GravacaoResumoLote.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {
namespace {

// The folder of the declarations, made when it is missing. Only its last
// part is made: a mistyped path elsewhere is refused, not built.
Estado prepararPasta(const QString& pasta)
{
    const QFileInfo info(pasta);
    const QString nativa = QDir::toNativeSeparators(pasta);
    if (info.exists() || info.isSymLink()) {
        if (info.isDir()) return {};
        return Falha{
            Origem::Utilizacao,
            QStringLiteral("%1 não é uma pasta: indique com --pasta a pasta das declarações.").arg(nativa)};
    }
    const QFileInfo acima(info.absolutePath());
    if (!acima.isDir()) {
        return Falha{Origem::Utilizacao,
                     QStringLiteral("A pasta %1 não existe, nem a pasta %2 onde seria criada.")
                         .arg(nativa, QDir::toNativeSeparators(acima.filePath()))};
    }
    if (!QDir(acima.filePath()).mkdir(info.fileName())) {
        return Falha{Origem::Ficheiro, QStringLiteral("Não foi possível criar a pasta %1.").arg(nativa)};
    }
    return {};
}

}  // namespace

LoteCli declararLoteCli(const OpcoesLote& opcoes, const AmbienteCli& ambiente,
                        const ReceptorProgressoLote& progresso, const std::function<bool()>& interromper)
{
    LoteCli lote;
    lote.resumo = opcoes.resumo;
    Resultado<DefinicoesLigacao> definicoes =
        definicoesCli(opcoes.servidor, opcoes.utilizador, ambiente.passwordAmbiente, ambiente.pastaPrograma,
                      std::nullopt, opcoes.autenticacao);
    if (!definicoes) {
        lote.paragem = definicoes.falha();
        return lote;
    }
    if (opcoes.tempoLimite) definicoes->tempoLimiteConsulta = *opcoes.tempoLimite;
    const QStringList basesServidor = ficheirosBasesDados(*definicoes);

    // Judged before anything is read, as the single declaration's report is.
    if (!opcoes.resumo.isEmpty()) {
        if (const Estado destino = verificarDestino(opcoes.resumo, tipoResumoLote(), basesServidor);
            !destino) {
            lote.paragem = destino.falha();
            lote.paragem->descricao += u'\n' + TextoNadaGravado;
            return lote;
        }
    }

    QStringList bases = opcoes.bases;
    if (bases.isEmpty()) {
        EsperaBd espera;
        espera.cancelado = interromper;
        Resultado<QStringList> listadas = listarBasesDados(*definicoes, espera);
        if (!listadas) {
            lote.paragem = listadas.falha();
            return lote;
        }
        bases = *listadas;
    }
    if (const Estado pasta = prepararPasta(opcoes.pasta); !pasta) {
        lote.paragem = pasta.falha();
        return lote;
    }

    GravadorFicheiroAtomico gravador(basesServidor);
    const RelogioSistema relogioSistema;
    const Relogio& relogio = ambiente.relogio ? *ambiente.relogio : relogioSistema;
    ExecucaoLote execucao(
        [&](const std::function<bool()>& cancelado) {
            EsperaBd espera;
            espera.cancelado = cancelado;
            return std::make_unique<LigadorServidor>(*definicoes, espera);
        },
        gravador, relogio);
    execucao.aoProgredir(progresso);
    PedidoLote pedido;
    pedido.bases = bases;
    pedido.ano = opcoes.ano;
    pedido.pasta = opcoes.pasta;
    pedido.estrito = opcoes.estrito;
    pedido.ligacoes = opcoes.ligacoes;
    lote.resultado = execucao.executar(pedido, interromper);
    lote.interrompida = interromper && interromper();

    if (!opcoes.resumo.isEmpty()) {
        lote.resumoGravado = gravarResumoLote(
            ResumoLote::de(lote.resultado, opcoes.ano, opcoes.pasta, relogio.hoje()), opcoes.resumo);
    }
    return lote;
}

}  // namespace m10
