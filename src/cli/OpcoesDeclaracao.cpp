/*
 * Lists the declaration subcommand's options and reads them into OpcoesDeclaracao. The list comes
 * from opcoesComComuns with the declaration's own help texts, its --ficheiro after the year and
 * its four identification options after the connection ones. lerOpcoesDeclaracao reads the shared
 * options through lerOpcoesComuns on the same LeituraOpcoes, so its own options are parsed in that
 * same pass. It then checks what only the declaration requires (at least one database and a file)
 * and copies the values into the declaration's fields.
 */
#include "cli/OpcoesDeclaracao.h"

#include "cli/ConferenciaCli.h"
#include "cli/OpcoesLinha.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"

#include <QFileInfo>

namespace m10 {
namespace {

// The declaration's own options.
struct Proprias {
    // The aggregate fields are name, value, help, repeatable and place. Only --ficheiro is
    // Obrigatoria on the line of use; the four options below keep the default Resumida and appear
    // among "[opções]".
    OpcaoComando ficheiro{
        QStringLiteral("ficheiro"), QStringLiteral("FICHEIRO"),
        QString::fromUtf8("Ficheiro da declaração. Só uma declaração que já lá esteja (ou um\n"
                          "ficheiro vazio) é substituída: um texto, um relatório, uma folha de\n"
                          "cálculo, uma base de dados, uma pasta ou um ficheiro especial são\n"
                          "recusados."),
        false, NaLinhaDeUso::Obrigatoria};
    OpcaoComando nif{QStringLiteral("nif"), QStringLiteral("N"), QStringLiteral("NIF da empresa.")};
    OpcaoComando repFinancas{QStringLiteral("rep-financas"), QStringLiteral("C"),
                             QString::fromUtf8("Código da Repartição de Finanças.")};
    OpcaoComando nifToc{QStringLiteral("nif-toc"), QStringLiteral("N"), QStringLiteral("NIF do TOC.")};
    OpcaoComando nifRepLegal{QStringLiteral("nif-rep-legal"), QStringLiteral("N"),
                             QStringLiteral("NIF do Representante Legal.")};
};

const Proprias& proprias()
{
    // Built once, on the first call, so the list handed to LeituraOpcoes and the options queried
    // afterwards hold the same names.
    static const Proprias opcoes;
    return opcoes;
}

}  // namespace

QList<OpcaoComando> opcoesDeclaracao()
{
    const Proprias& o = proprias();
    ComandoComOpcoesComuns comando;
    comando.ajudaAno = QString::fromUtf8("Ano da declaração, de %1 a %2.").arg(Ano::Minimo).arg(Ano::Maximo);
    comando.aposAno = {o.ficheiro};
    comando.ajudaBases =
        QString::fromUtf8("Base de dados de uma empresa; repita a opção para declarar várias.");
    // This only marks --base-dados as required on the line of use; an empty list is refused below
    // in lerOpcoesDeclaracao.
    comando.basesObrigatorias = true;
    comando.aposLigacao = {o.nif, o.repFinancas, o.nifToc, o.nifRepLegal};
    comando.ajudaEstrito = QString::fromUtf8(
        "Um NIF que não passa a verificação do algarismo de controlo (ou um\n"
        "código de Repartição de Finanças que não tem 4 algarismos, ou um\n"
        "ano posterior ao da data de gravação) é um erro: nada é gravado.\n"
        "Sem esta opção, são só avisos.");
    comando.ajudaResumo = QString::fromUtf8(
        "Grava também o resumo de conferência da declaração, em PDF ou CSV\n"
        "(pela extensão: .pdf ou .csv), só quando a declaração é gravada.\n"
        "Só um resumo anterior deste programa é substituído.");
    return opcoesComComuns(comando);
}

Resultado<OpcoesDeclaracao> lerOpcoesDeclaracao(const QStringList& argumentos, const QString& vejaAjuda)
{
    LeituraOpcoes leitura(opcoesDeclaracao());
    const Resultado<OpcoesComuns> comuns = lerOpcoesComuns(leitura, argumentos, vejaAjuda);
    if (!comuns) return comuns.falha();
    OpcoesDeclaracao lidas;
    // Copies the shared values into the base part; campos keeps its defaults until filled below.
    static_cast<OpcoesComuns&>(lidas) = *comuns;
    // With --help the checks below are skipped, so "--help" alone succeeds without a database or a
    // file.
    if (lidas.ajuda) return lidas;

    if (lidas.bases.isEmpty()) {
        // The refusal begins with the message of a default ResultadoDeclaracao, followed by the
        // hint to use --base-dados.
        return recusaUtilizacao(ResultadoDeclaracao{}.mensagem() +
                                QStringLiteral("\nIndique-a com --base-dados."));
    }
    const Proprias& o = proprias();
    // A missing --ficheiro is refused with the message that definicaoCampo gives for that field.
    if (!leitura.indicada(o.ficheiro))
        return recusaUtilizacao(definicaoCampo(CampoDeclaracao::Ficheiro).mensagemEmFalta.toString());
    CamposDeclaracao& campos = lidas.campos;
    campos.ano = lidas.ano;
    // Made absolute against the current folder, so the later comparison with the report's path
    // uses absolute paths on both sides.
    campos.ficheiro = QFileInfo(leitura.valor(o.ficheiro)).absoluteFilePath();
    // These four stay empty when not given and are not checked here.
    campos.nif = leitura.valor(o.nif);
    campos.repFinancas = leitura.valor(o.repFinancas);
    campos.nifToc = leitura.valor(o.nifToc);
    campos.nifRepLegal = leitura.valor(o.nifRepLegal);
    if (!lidas.resumo.isEmpty()) {
        // recusaResumo is asked again, now with the declaration's file, which lerOpcoesComuns did
        // not have when it checked the report's path.
        if (const QString recusado = recusaResumo(lidas.resumo, campos.ficheiro); !recusado.isEmpty())
            return recusaUtilizacao(recusado);
    }
    return lidas;
}

}  // namespace m10
