#include "cli/CodigoSaida.h"
#include "cli/DefinicoesCli.h"
#include "platform/CodificadorTexto.h"
#include "platform/DefinicoesGuardadas.h"
#include "platform/FicheiroConfiguracao.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

TEST(DefinicoesCliTeste, OrigemDoServidorDoUtilizadorEDaPassword)
{
    QTemporaryDir dir;
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));
    ASSERT_TRUE(
        configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("SRV\\SALARIOS")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "UserName", CodificadorTexto::Codificar("gabinete")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", CodificadorTexto::Codificar("guardada")).ok());

    struct Caso {
        const char* nome;
        QString servidor;
        QString utilizador;
        std::optional<QString> ambiente;
        DefinicoesLigacao esperadas;
    };
    const Caso casos[] = {
        {"tudo do ficheiro", {}, {}, std::nullopt, {"SRV\\SALARIOS", "gabinete", "guardada"}},
        {"utilizador da linha", {}, "outro", std::nullopt, {"SRV\\SALARIOS", "outro", "guardada"}},
        {"password do ambiente", {}, {}, "doambiente", {"SRV\\SALARIOS", "gabinete", "doambiente"}},
        // A server named on the line leaves the file alone: its login belongs to another server.
        {"servidor da linha", "127.0.0.1,1433", "sa", std::nullopt, {"127.0.0.1,1433", "sa", ""}},
        {"servidor da linha e password do ambiente",
         "127.0.0.1,1433",
         "sa",
         "x",
         {"127.0.0.1,1433", "sa", "x"}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Resultado<DefinicoesLigacao> d =
            definicoesCli(caso.servidor, caso.utilizador, caso.ambiente, dir.path());
        ASSERT_TRUE(d.ok()) << d.falha().descricao.toStdString();
        EXPECT_EQ(d->servidor, caso.esperadas.servidor);
        EXPECT_EQ(d->utilizador, caso.esperadas.utilizador);
        EXPECT_EQ(d->password, caso.esperadas.password);
    }
}

TEST(DefinicoesCliTeste, FicheiroSemServidorOuIlegivel)
{
    QTemporaryDir dir;
    Resultado<DefinicoesLigacao> d = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(estadoSaida(d.falha()), SaidaUtilizacao);

    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("SRV")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", "escrita à mão").ok());
    d = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(estadoSaida(d.falha()), SaidaFalha);
    EXPECT_TRUE(d.falha().descricao.contains("PassWord")) << d.falha().descricao.toStdString();
}

}  // namespace
}  // namespace m10::teste
