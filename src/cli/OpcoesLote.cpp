/*
 * Defines the batch subcommand's own options and reads a batch command line into OpcoesLote. The
 * batch's options are slotted among the shared ones through ComandoComOpcoesComuns, and that sets
 * their order in the help. lerOpcoesLote first reads the shared options through the same
 * LeituraOpcoes. Then, unless help was asked, it checks the batch's own: --pasta is required and
 * made absolute, --excluir must neither repeat nor overlap --base-dados, and --ligacoes must be a
 * whole number from 1 to LigacoesLoteMaximo.
 */
#include "cli/OpcoesLote.h"

#include "cli/NomesBasesDados.h"
#include "cli/OpcoesLinha.h"

#include <QFileInfo>

namespace m10 {
namespace {

// The batch's own options.
struct Proprias {
    // Shown as required in the usage line; its presence is still checked in lerOpcoesLote.
    OpcaoComando pasta{QStringLiteral("pasta"), QStringLiteral("PASTA"),
                       QString::fromUtf8("Pasta das declarações; é criada se não existir (só ela, não as\n"
                                         "pastas acima), e deve aceitar ficheiros antes de se ler qualquer\n"
                                         "base de dados. Só uma declaração que já lá esteja é substituída."),
                       false, NaLinhaDeUso::Obrigatoria};
    OpcaoComando excluir{QStringLiteral("excluir"), QStringLiteral("NOME"),
                         QString::fromUtf8("Base de dados a deixar de fora, com o nome exatamente como o\n"
                                           "servidor o mostra; repita a opção para várias. Se for de uma\n"
                                           "empresa com outras bases de dados, essa empresa é declarada sem\n"
                                           "ela."),
                         true};
    // The range and the default in the help come from the same constants that lerOpcoesLote and
    // OpcoesLote use, so the text cannot drift from the check.
    OpcaoComando ligacoes{
        QStringLiteral("ligacoes"), QStringLiteral("N"),
        QString::fromUtf8("Empresas lidas ao mesmo tempo, cada uma pela sua ligação, de 1 a\n"
                          "%1 (por omissão, %2). Os ficheiros e o resumo são os mesmos com\n"
                          "qualquer número.")
            .arg(LigacoesLoteMaximo)
            .arg(LigacoesLoteOmissao)};
};

// Built once, on the first call. opcoesLote and lerOpcoesLote therefore hand the same OpcaoComando
// objects to LeituraOpcoes and look values up by them.
const Proprias& proprias()
{
    static const Proprias opcoes;
    return opcoes;
}

}  // namespace

QList<OpcaoComando> opcoesLote()
{
    const Proprias& o = proprias();
    // The batch's options go after the year, after --base-dados and after the connection options,
    // in the places the help lists them.
    ComandoComOpcoesComuns comando;
    comando.ajudaAno =
        QString::fromUtf8("Ano das declarações, de %1 a %2.").arg(Ano::Minimo).arg(Ano::Maximo);
    comando.aposAno = {o.pasta};
    comando.ajudaBases = QString::fromUtf8(
        "Base de dados a declarar; repita a opção para várias. Sem esta\n"
        "opção: todas as bases de dados do servidor, pela ordem dele,\n"
        "menos as do próprio SQL Server (master, tempdb, model, msdb).");
    comando.aposBases = {o.excluir};
    comando.aposLigacao = {o.ligacoes};
    comando.ajudaEstrito = QString::fromUtf8(
        "Um NIF da empresa ou de um funcionário que não passa a verificação\n"
        "do algarismo de controlo (ou um código de Repartição de Finanças\n"
        "que não tem 4 algarismos, ou um ano posterior ao da data de\n"
        "gravação) faz falhar a empresa. Sem esta opção, são só avisos.");
    comando.ajudaResumo = QString::fromUtf8(
        "Grava também o resumo do lote, em PDF ou CSV (pela extensão: .pdf\n"
        "ou .csv): uma linha por empresa e os totais das declaradas. Só um\n"
        "resumo anterior deste programa, ou um ficheiro vazio, é\n"
        "substituído.");
    return opcoesComComuns(comando);
}

Resultado<OpcoesLote> lerOpcoesLote(const QStringList& argumentos, const QString& vejaAjuda)
{
    LeituraOpcoes leitura(opcoesLote());
    const Resultado<OpcoesComuns> comuns = lerOpcoesComuns(leitura, argumentos, vejaAjuda);
    if (!comuns) return comuns.falha();
    OpcoesLote lidas;
    // Copies the shared fields into the OpcoesComuns part of lidas; the batch's fields keep their
    // defaults until read below.
    static_cast<OpcoesComuns&>(lidas) = *comuns;
    // With help asked, the batch's checks are skipped, so "lote --help" works without --pasta.
    if (lidas.ajuda) return lidas;

    const Proprias& o = proprias();
    if (!leitura.indicada(o.pasta))
        return recusaUtilizacao(QStringLiteral("Indique com --pasta a pasta onde gravar as declarações."));
    // A relative folder is resolved against the current directory now, so later work does not
    // depend on where it runs.
    lidas.pasta = QFileInfo(leitura.valor(o.pasta)).absoluteFilePath();
    lidas.excluidas = leitura.valores(o.excluir);
    // The exclusions are checked against the --base-dados names of the same command line, before
    // any server is asked.
    if (const QString excluidas = recusaExcluidas(lidas.excluidas, lidas.bases); !excluidas.isEmpty())
        return recusaUtilizacao(excluidas);
    if (leitura.indicada(o.ligacoes)) {
        // numeroDaOpcao refuses signs and blanks, so "+4" and " 4" are refused like "0" or
        // anything above the maximum.
        const std::optional<int> ligacoes = numeroDaOpcao(leitura.valor(o.ligacoes));
        if (!ligacoes || *ligacoes < 1 || *ligacoes > LigacoesLoteMaximo) {
            return recusaUtilizacao(
                QStringLiteral("O valor de --ligacoes não é válido: indique um número de 1 a %1.")
                    .arg(LigacoesLoteMaximo));
        }
        // When --ligacoes is not given, OpcoesLote keeps LigacoesLoteOmissao.
        lidas.ligacoes = *ligacoes;
    }
    return lidas;
}

}  // namespace m10
