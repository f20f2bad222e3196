#include "cli/CodigoSaida.h"
#include "cli/DefinicoesCli.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"
#include "platform/motores/LoginDaSessao.h"

#include <QDir>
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

    // `semPassword`: what the hint after a refused login says, when there is one.
    struct Caso {
        const char* nome;
        QString servidor;
        QString utilizador;
        std::optional<QString> ambiente;
        DefinicoesLigacao esperadas;
        const char* semPassword = nullptr;
    };
    const Caso casos[] = {
        {"tudo do ficheiro", {}, {}, std::nullopt, {"SRV\\SALARIOS", "gabinete", "guardada"}},
        {"utilizador da linha", {}, "outro", std::nullopt, {"SRV\\SALARIOS", "outro", "guardada"}},
        {"password do ambiente", {}, {}, "doambiente", {"SRV\\SALARIOS", "gabinete", "doambiente"}},
        // A server named on the line leaves the file alone: its login belongs to another server.
        {"servidor da linha",
         "127.0.0.1,1433",
         "sa",
         std::nullopt,
         {"127.0.0.1,1433", "sa", ""},
         "MODELO10_PASSWORD não está definida, e com --servidor a palavra-passe só vem dela"},
        {"servidor da linha e password do ambiente",
         "127.0.0.1,1433",
         "sa",
         "x",
         {"127.0.0.1,1433", "sa", "x"}},
        // An empty password given on purpose is no omission.
        {"servidor da linha e password vazia do ambiente",
         "127.0.0.1,1433",
         "sa",
         "",
         {"127.0.0.1,1433", "sa", ""}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Resultado<DefinicoesLigacao> d =
            definicoesCli(caso.servidor, caso.utilizador, caso.ambiente, dir.path());
        ASSERT_TRUE(d.ok()) << d.falha().descricao.toStdString();
        EXPECT_EQ(d->servidor, caso.esperadas.servidor);
        EXPECT_EQ(d->utilizador, caso.esperadas.utilizador);
        EXPECT_EQ(d->password, caso.esperadas.password);
        const QString origem = origemPasswordEmFalta(caso.servidor, caso.ambiente, *d, dir.path());
        if (caso.semPassword)
            EXPECT_TRUE(origem.contains(caso.semPassword)) << origem.toStdString();
        else
            EXPECT_TRUE(origem.isEmpty()) << origem.toStdString();
    }

    // Nothing stored and nothing in the environment: the hint names the file.
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", CodificadorTexto::Codificar("")).ok());
    const Resultado<DefinicoesLigacao> semNada = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(semNada.ok()) << semNada.falha().descricao.toStdString();
    const QString origem = origemPasswordEmFalta({}, std::nullopt, *semNada, dir.path());
    EXPECT_TRUE(origem.contains("MODELO10_PASSWORD não está definida e o ficheiro de configuração " +
                                QDir::toNativeSeparators(caminhoConfiguracao(dir.path())) +
                                " não guarda nenhuma palavra-passe"))
        << origem.toStdString();
}

TEST(DefinicoesCliTeste, FicheiroSemServidorOuIlegivel)
{
    QTemporaryDir dir;
    Resultado<DefinicoesLigacao> d = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(codigoSaida(d.falha()), SaidaUtilizacao);

    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("SRV")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", "escrita à mão").ok());
    d = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_FALSE(d.ok());
    EXPECT_EQ(codigoSaida(d.falha()), SaidaFalha);
    EXPECT_TRUE(d.falha().descricao.contains("PassWord")) << d.falha().descricao.toStdString();
}

}  // namespace
// How the login is made: the file's choice unless the line says otherwise,
// and with a server on the line a SQL Server login unless it says otherwise.
// The signed-in Windows user (Windows) takes no name or password, nor asks
// for one; a domain account elsewhere keeps both, and a Windows login without
// a user is the session's Kerberos ticket there.
TEST(DefinicoesCliTeste, AutenticacaoDoFicheiroOuDaLinha)
{
    QTemporaryDir dir;
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("SRV")).ok());
    ASSERT_TRUE(
        configuracao.GravarValor("SQL", "UserName", CodificadorTexto::Codificar("GABINETE\\ana")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", CodificadorTexto::Codificar("")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Autenticacao", "Windows").ok());
    const auto windows = ModoAutenticacao::Windows;
    const auto sql = ModoAutenticacao::SqlServer;

    struct Caso {
        const char* nome;
        QString servidor;
        std::optional<ModoAutenticacao> linha;
        ModoAutenticacao esperada;
    };
    const Caso casos[] = {
        {"do ficheiro", {}, std::nullopt, windows},
        {"da linha", {}, sql, sql},
        {"servidor da linha", "SRV2", std::nullopt, sql},
        {"servidor e autenticação da linha", "SRV2", windows, windows},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Resultado<DefinicoesLigacao> d =
            definicoesCli(caso.servidor, "GABINETE\\ana", std::nullopt, dir.path(), std::nullopt, caso.linha);
        ASSERT_TRUE(d.ok()) << d.falha().descricao.toStdString();
        EXPECT_EQ(d->autenticacao, caso.esperada);
        const bool daSessao = caso.esperada == windows && loginWindowsDaSessao();
        EXPECT_EQ(d->utilizador, daSessao ? QString() : QStringLiteral("GABINETE\\ana"));
        // Nothing to leave out when nothing is wanted; a domain account wants its password.
        const QString origem = origemPasswordEmFalta(caso.servidor, std::nullopt, *d, dir.path());
        EXPECT_EQ(origem.isEmpty(), daSessao) << origem.toStdString();
    }
    const Resultado<DefinicoesLigacao> comAmbiente =
        definicoesCli({}, {}, QStringLiteral("doambiente"), dir.path());
    ASSERT_TRUE(comAmbiente.ok());
    EXPECT_EQ(comAmbiente->password, loginWindowsDaSessao() ? QString() : QStringLiteral("doambiente"));
    // Without a user a Windows login is the session's own everywhere (on
    // Windows the signed-in user, elsewhere the session's Kerberos ticket):
    // a password given is not used, and none is missing.
    const Resultado<DefinicoesLigacao> semUtilizador = definicoesCli(
        QStringLiteral("SRV2"), {}, QStringLiteral("doambiente"), dir.path(), std::nullopt, windows);
    ASSERT_TRUE(semUtilizador.ok());
    EXPECT_TRUE(loginDaSessao(*semUtilizador));
    EXPECT_EQ(semUtilizador->utilizador, QString());
    EXPECT_EQ(semUtilizador->password, QString());
    EXPECT_EQ(origemPasswordEmFalta(QStringLiteral("SRV2"), std::nullopt, *semUtilizador, dir.path()),
              QString());
}

}  // namespace m10::teste
