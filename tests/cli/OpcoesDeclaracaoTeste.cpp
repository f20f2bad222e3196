// The declaration's options read into their structure, before anything is
// opened: what the batch of companies reads the same way.

#include "cli/ComandoConfigurar.h"
#include "cli/ExecutarCli.h"
#include "cli/OpcoesDeclaracao.h"
#include "cli/OpcoesLote.h"
#include "platform/definicoes/DefinicoesLigacao.h"

#include <QDir>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <functional>

namespace m10::teste {
namespace {

// The relative paths for --ficheiro and --resumo come back absolute against the current directory.
// Options not given, such as --rep-financas and --utilizador, read as empty.
TEST(OpcoesDeclaracao, LidasComOsCaminhosAbsolutos)
{
    const Resultado<OpcoesDeclaracao> lidas =
        lerOpcoesDeclaracao({"modelo10-cli", "--ano", "2024", "--ficheiro", "decl.txt", "--base-dados",
                             "EMPB", "--base-dados", "EMPA", "--servidor", "sqlite:dados", "--tempo-limite",
                             "30", "--nif", "501234567", "--estrito", "--resumo", "resumo.csv"},
                            "Veja a ajuda.");
    ASSERT_TRUE(lidas) << lidas.falha().descricao.toStdString();
    EXPECT_FALSE(lidas->ajuda);
    EXPECT_EQ(lidas->campos.ano.texto(), "2024");
    EXPECT_EQ(lidas->campos.ficheiro, QDir::current().absoluteFilePath("decl.txt"));
    EXPECT_EQ(lidas->campos.nif, "501234567");
    EXPECT_TRUE(lidas->campos.repFinancas.isEmpty());
    // The bases keep the order given, EMPB before EMPA, and are not sorted.
    EXPECT_EQ(lidas->bases, QStringList({"EMPB", "EMPA"}));
    EXPECT_EQ(lidas->servidor, "sqlite:dados");
    EXPECT_TRUE(lidas->utilizador.isEmpty());
    EXPECT_EQ(lidas->tempoLimite, 30);
    EXPECT_TRUE(lidas->estrito);
    EXPECT_EQ(lidas->resumo, QDir::current().absoluteFilePath("resumo.csv"));
}

TEST(OpcoesDeclaracao, AjudaAntesDosValoresEAIndicacaoSoNosErrosDeSintaxe)
{
    // --help wins over values still missing, not over a line that does not parse.
    const Resultado<OpcoesDeclaracao> ajuda =
        lerOpcoesDeclaracao({"modelo10-cli", "--help"}, "Veja a ajuda.");
    // --help alone is accepted even though --ano, --ficheiro and --base-dados are all missing.
    ASSERT_TRUE(ajuda);
    EXPECT_TRUE(ajuda->ajuda);

    const Resultado<OpcoesDeclaracao> sintaxe =
        lerOpcoesDeclaracao({"modelo10-cli", "--help", "--ano"}, "Veja a ajuda.");
    ASSERT_FALSE(sintaxe);
    EXPECT_EQ(sintaxe.falha().origem, Origem::Utilizacao);
    // A syntax error gets the hint passed in, on its own line after the message.
    EXPECT_EQ(sintaxe.falha().descricao, "Falta o valor da opção --ano.\nVeja a ajuda.");

    const Resultado<OpcoesDeclaracao> valor =
        lerOpcoesDeclaracao({"modelo10-cli", "--ano", "1999"}, "Veja a ajuda.");
    ASSERT_FALSE(valor);
    EXPECT_EQ(valor.falha().origem, Origem::Utilizacao);
    // An out-of-range value is refused without the hint.
    EXPECT_FALSE(valor.falha().descricao.contains("Veja a ajuda.")) << valor.falha().descricao.toStdString();
}

}  // namespace
}  // namespace m10::teste
