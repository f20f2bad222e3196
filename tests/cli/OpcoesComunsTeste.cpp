// The options the declaration and the batch share (and --autenticacao, which
// configurar takes too): read and described alike wherever they are taken.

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

// The options both take, read alike: the same values, or the same refusal.
TEST(OpcoesComuns, ComunsLidasAssimNaDeclaracaoENoLote)
{
    // Each case is appended after a line that already gives --base-dados EMPC and the required
    // options. Some cases are accepted and some refused; the test does not fix which, only that
    // both commands agree.
    const QStringList casos[] = {
        {},
        {"--base-dados", "EMPA", "--base-dados", " EMPB "},
        {"--servidor", "sqlite:dados", "--utilizador", "GABINETE\\ana", "--tempo-limite", "3600"},
        {"--estrito", "--resumo", "lote.csv"},
        {"--tempo-limite", "0"},
        {"--tempo-limite", "+60"},
        {"--base-dados", "EMPA", "--base-dados", "empa "},
        {"--resumo", "resumo.txt"},
        {"--servidor", ""},
        {"--utilizador", " "},
        {"--estrito", "--estrito"},
    };
    for (const QStringList& caso : casos) {
        SCOPED_TRACE(caso.join(u' ').toStdString());
        const Resultado<OpcoesDeclaracao> declaracao = lerOpcoesDeclaracao(
            QStringList{"modelo10-cli", "--ano", "2024", "--ficheiro", "d.txt", "--base-dados", "EMPC"} +
                caso,
            "Veja.");
        const Resultado<OpcoesLote> lote = lerOpcoesLote(
            QStringList{"lote", "--ano", "2024", "--pasta", "p", "--base-dados", "EMPC"} + caso, "Veja.");
        // Both commands must agree on success before anything is compared. On refusal, both must
        // be usage errors with identical text.
        ASSERT_EQ(declaracao.ok(), lote.ok());
        if (!lote) {
            EXPECT_EQ(declaracao.falha().origem, Origem::Utilizacao);
            EXPECT_EQ(declaracao.falha().descricao, lote.falha().descricao);
            continue;
        }
        // Both results are read through OpcoesComuns, so only the shared fields are compared here.
        const OpcoesComuns& d = *declaracao;
        const OpcoesComuns& l = *lote;
        EXPECT_EQ(d.ano.texto(), l.ano.texto());
        EXPECT_EQ(d.bases, l.bases);
        // When a case is accepted, the expected bases are EMPC followed by each argument
        // containing "EMP", as written and in order.
        EXPECT_EQ(d.bases, QStringList{"EMPC"} + caso.filter(QRegularExpression("EMP")));
        EXPECT_EQ(d.servidor, l.servidor);
        EXPECT_EQ(d.utilizador, l.utilizador);
        EXPECT_EQ(d.tempoLimite, l.tempoLimite);
        EXPECT_EQ(d.estrito, l.estrito);
        EXPECT_EQ(d.resumo, l.resumo);
    }
}

// What an option shared by both commands means the same in both is
// described once: its lines in the two helps are the same, down to the
// default time limit.
TEST(OpcoesComuns, ComunsDescritasAssimNaDeclaracaoENoLote)
{
    // The help comes from executarCli in the test's own process, with no program started.
    const QString declaracao = executarCli({"--help"}, AmbienteCli{}).saida;
    const QString lote = executarCli({"lote", "--help"}, AmbienteCli{}).saida;
    // From the option's first line to the next option's.
    const auto linhas = [](const QString& ajuda, const QString& opcao) {
        // Searching for a line break, two spaces, the name and a space finds only an option's own
        // first line. This avoids a mention inside another option's text and a longer name that
        // begins the same way. The block ends at the next line starting "\n  -".
        const qsizetype inicio = ajuda.indexOf("\n  " + opcao + ' ');
        if (inicio < 0) return QString();
        return ajuda.mid(inicio, ajuda.indexOf("\n  -", inicio + 1) - inicio);
    };
    for (const char* opcao : {"--servidor", "--utilizador", "--autenticacao", "--tempo-limite"}) {
        SCOPED_TRACE(opcao);
        // This check fails if the option is missing from the help, so the comparison below cannot
        // pass on two empty blocks.
        EXPECT_FALSE(linhas(declaracao, opcao).isEmpty());
        EXPECT_EQ(linhas(declaracao, opcao), linhas(lote, opcao));
    }
    EXPECT_TRUE(
        linhas(lote, "--tempo-limite")
            .contains(QString("do ficheiro de configuração, ou %1.").arg(TempoLimiteConsultaOmissao)));
}

}  // namespace

// --autenticacao is read alike by the declaration, the batch and configurar:
// windows or sql in any case, nothing when not given (the settings file's
// choice), and anything else refused with status 2, naming the choices.
TEST(OpcoesComuns, AutenticacaoLidaAssimNosTresComandos)
{
    using Leitura = std::function<Resultado<std::optional<ModoAutenticacao>>(const QStringList&)>;
    // Each entry builds that command's smallest accepted line, appends the case, and keeps only
    // autenticacao. One table of cases then serves all three commands.
    const std::pair<const char*, Leitura> comandos[] = {
        {"declaração",
         [](const QStringList& extra) -> Resultado<std::optional<ModoAutenticacao>> {
             auto lidas = lerOpcoesDeclaracao(
                 QStringList{"modelo10-cli", "--ano", "2024", "--ficheiro", "d.txt", "--base-dados", "EMPA"} +
                     extra,
                 "Veja a ajuda.");
             if (!lidas) return lidas.falha();
             return lidas->autenticacao;
         }},
        {"lote",
         [](const QStringList& extra) -> Resultado<std::optional<ModoAutenticacao>> {
             auto lidas =
                 lerOpcoesLote(QStringList{"lote", "--ano", "2024", "--pasta", "p"} + extra, "Veja.");
             if (!lidas) return lidas.falha();
             return lidas->autenticacao;
         }},
        {"configurar",
         [](const QStringList& extra) -> Resultado<std::optional<ModoAutenticacao>> {
             auto lidas =
                 lerOpcoesConfigurar(QStringList{"configurar", "--servidor", "SRV"} + extra, "Veja.");
             if (!lidas) return lidas.falha();
             return lidas->autenticacao;
         }},
    };
    // When recusada is true, a usage refusal naming --autenticacao is expected and lida is
    // ignored.
    struct Caso {
        QStringList argumentos;
        std::optional<ModoAutenticacao> lida;
        bool recusada = false;
    };
    // The cases cover an absent option, which reads as nullopt, and the value in either case. They
    // also cover an unknown value, an empty value, and the option given twice, even with valid
    // values.
    const Caso casos[] = {
        {{}, std::nullopt},
        {{"--autenticacao", "windows"}, ModoAutenticacao::Windows},
        {{"--autenticacao", "Windows"}, ModoAutenticacao::Windows},
        {{"--autenticacao", "sql"}, ModoAutenticacao::SqlServer},
        {{"--autenticacao", "kerberos"}, std::nullopt, true},
        {{"--autenticacao", ""}, std::nullopt, true},
        {{"--autenticacao", "sql", "--autenticacao", "windows"}, std::nullopt, true},
    };
    for (const auto& [nome, ler] : comandos) {
        for (const Caso& caso : casos) {
            SCOPED_TRACE(std::string(nome) + ": " + caso.argumentos.join(u' ').toStdString());
            const auto lida = ler(caso.argumentos);
            if (caso.recusada) {
                ASSERT_FALSE(lida.ok());
                EXPECT_EQ(lida.falha().origem, Origem::Utilizacao);
                EXPECT_TRUE(lida.falha().descricao.contains("--autenticacao"))
                    << lida.falha().descricao.toStdString();
            } else {
                ASSERT_TRUE(lida.ok()) << lida.falha().descricao.toStdString();
                EXPECT_EQ(*lida, caso.lida);
            }
        }
        // The full refusal text is checked once per command, so all three list the choices with
        // the same wording.
        const auto errada = ler({"--autenticacao", "kerberos"});
        ASSERT_FALSE(errada.ok());
        EXPECT_EQ(errada.falha().descricao,
                  "O valor de --autenticacao não é válido: indique windows (autenticação do Windows) ou sql "
                  "(autenticação do SQL Server).");
    }
}

}  // namespace m10::teste
