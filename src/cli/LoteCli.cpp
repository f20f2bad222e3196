#include "cli/LoteCli.h"

#include "cli/NomesBasesDados.h"
#include "cli/OpcoesLinha.h"
#include "cli/PreparacaoCli.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/lote/ResumoLote.h"
#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "platform/sistema/ErroSistema.h"
#include "report/GravacaoResumoLote.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {
namespace {

// Nothing could be declared there: said before any database is read.
Falha falhaPasta(const QString& recusa)
{
    return Falha{Origem::Ficheiro, recusa + u'\n' + TextoNadaGravado};
}

// The folder of the declarations, made when it is missing (true then). Only
// its last part is made: a mistyped path elsewhere is refused, not built. It
// must take new files, which is found now rather than after every database
// is read.
Resultado<bool> prepararPasta(const QString& pasta)
{
    const QFileInfo info(pasta);
    const QString nativa = QDir::toNativeSeparators(pasta);
    if (info.exists() || info.isSymLink()) {
        if (!info.isDir()) {
            return recusaUtilizacao(
                QStringLiteral("%1 não é uma pasta: indique com --pasta a pasta das declarações.")
                    .arg(nativa));
        }
        if (const QString recusa = recusaPastaDeclaracoes(pasta); !recusa.isEmpty())
            return falhaPasta(recusa);
        return false;
    }
    const QFileInfo acima(info.absolutePath());
    if (!acima.isDir()) {
        return recusaUtilizacao(QStringLiteral("A pasta %1 não existe, nem a pasta %2 onde seria criada.")
                                    .arg(nativa, QDir::toNativeSeparators(acima.filePath())));
    }
    limparErroSistema();
    if (!QDir(acima.filePath()).mkdir(info.fileName())) {
        const int codigo = ultimoErroSistema();
        return Falha{
            Origem::Ficheiro,
            QStringLiteral("Não foi possível criar a pasta %1: %2").arg(nativa, razaoErroSistema(codigo)),
            codigo != 0 ? std::optional<qint64>(codigo) : std::nullopt};
    }
    if (const QString recusa = recusaPastaDeclaracoes(pasta); !recusa.isEmpty()) {
        QDir().rmdir(pasta);
        return falhaPasta(recusa);
    }
    return true;
}

// How a database is left out of the next run of the same command, ending a
// sentence of the batch's message.
QString comoDeixarDeFora(const OpcoesLote& opcoes)
{
    return opcoes.bases.isEmpty() ? QStringLiteral("acrescente --excluir \"%1\" ao comando")
                                  : QStringLiteral("tire --base-dados \"%1\" do comando");
}

}  // namespace

LoteCli declararLoteCli(const OpcoesLote& opcoes, const AmbienteCli& ambiente,
                        const ReceptorProgressoLote& progresso, const std::function<bool()>& interromper)
{
    LoteCli lote;
    lote.resumo = opcoes.resumo;
    const Resultado<PreparacaoCli> preparacao = PreparacaoCli::preparar(opcoes, ambiente);
    if (!preparacao) {
        lote.paragem = preparacao.falha();
        return lote;
    }
    const DefinicoesLigacao& definicoes = preparacao->definicoes();
    const QStringList basesServidor = ficheirosBasesDados(definicoes);

    // What is left out must be what the server lists: a name it does not
    // would leave out nothing, and the database meant would be read.
    QStringList bases = opcoes.bases;
    if (bases.isEmpty() || !opcoes.excluidas.isEmpty()) {
        EsperaBd espera;
        espera.cancelado = interromper;
        Resultado<QStringList> listadas = listarBasesDados(definicoes, espera);
        if (!listadas) {
            lote.paragem = listadas.falha();
            return lote;
        }
        if (const QString recusa = recusaExcluidasDoServidor(opcoes.excluidas, *listadas);
            !recusa.isEmpty()) {
            lote.paragem = recusaUtilizacao(recusa);
            return lote;
        }
        if (bases.isEmpty()) {
            for (const QString& listada : *listadas) {
                if (!opcoes.excluidas.contains(listada) && !baseDoSistema(definicoes, listada))
                    bases.append(listada);
            }
        }
    }

    // Judged before anything is read: the folder, then the report, which may be in it.
    const Resultado<bool> pastaFeita = prepararPasta(opcoes.pasta);
    if (!pastaFeita) {
        lote.paragem = pastaFeita.falha();
        return lote;
    }
    if (const Estado resumo = preparacao->verificarResumo(tipoResumoLote()); !resumo) {
        if (*pastaFeita) QDir().rmdir(opcoes.pasta);
        lote.paragem = resumo.falha();
        return lote;
    }

    GravadorFicheiroAtomico gravador(basesServidor);
    const Relogio& relogio = preparacao->relogio();
    ExecucaoLote execucao(fabricaLigadorServidor(definicoes), gravador, relogio);
    execucao.aoProgredir(progresso);
    PedidoLote pedido;
    pedido.bases = bases;
    pedido.ano = opcoes.ano;
    pedido.pasta = opcoes.pasta;
    pedido.estrito = opcoes.estrito;
    pedido.ligacoes = opcoes.ligacoes;
    pedido.comoDeixarDeFora = comoDeixarDeFora(opcoes);
    lote.resultado = execucao.executar(pedido, interromper);
    lote.resultado.excluidas = opcoes.excluidas;
    lote.interrompida = interromper && interromper();

    if (!opcoes.resumo.isEmpty()) {
        lote.resumoGravado = gravarResumoLote(
            ResumoLote::de(lote.resultado, opcoes.ano, opcoes.pasta, relogio.hoje()), opcoes.resumo);
    }
    return lote;
}

}  // namespace m10
