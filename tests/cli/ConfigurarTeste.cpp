#include "ExecutarCli.h"
#include "cli/DefinicoesCli.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/LoginDaSessao.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// What "configurar" stores is what a later run (window or command line)
// reads back; other keys of the file are kept.
TEST(ConfigurarTeste, GravaOQueALeituraDasDefinicoesDevolve)
{
    QTemporaryDir dir;
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));
    ASSERT_TRUE(configuracao.GravarValor("SQL", "ProcurarNaRede", "1").ok());
    AmbienteCli ambiente;
    ambiente.pastaPrograma = dir.path();
    ambiente.passwordAmbiente = "s3gr#do";

    const ExecucaoCli execucao =
        executarCli({"configurar", "--servidor", "SRV\\SALARIOS", "--utilizador", "gabinete"}, ambiente);
    ASSERT_EQ(execucao.estado, SaidaEscrito) << execucao.erros.toStdString();
    EXPECT_FALSE(execucao.saida.contains("s3gr#do"));

    const Resultado<DefinicoesLigacao> lidas = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
    EXPECT_EQ(lidas->servidor, "SRV\\SALARIOS");
    EXPECT_EQ(lidas->utilizador, "gabinete");
    EXPECT_EQ(lidas->password, "s3gr#do");
    EXPECT_EQ(*configuracao.LerValor("SQL", "ProcurarNaRede"), "1");

    // Without the environment variable the password is emptied, not kept.
    ambiente.passwordAmbiente.reset();
    ASSERT_EQ(executarCli({"configurar", "--servidor", "SRV2"}, ambiente).estado, SaidaEscrito);
    const Resultado<DefinicoesLigacao> segunda = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda->servidor, "SRV2");
    EXPECT_EQ(segunda->utilizador, "");
    EXPECT_EQ(segunda->password, "");
}

// The window may start in any folder: an embedded engine's relative folder
// is stored as an absolute one.
TEST(ConfigurarTeste, PastaDoMotorEmbutidoFicaAbsoluta)
{
    QTemporaryDir dir;
    AmbienteCli ambiente;
    ambiente.pastaPrograma = dir.path();
    ASSERT_EQ(executarCli({"configurar", "--servidor", "sqlite:demo/servidor"}, ambiente).estado,
              SaidaEscrito);
    const Resultado<DefinicoesLigacao> lidas = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(lidas.ok());
    EXPECT_EQ(lidas->servidor,
              "sqlite:" + QDir::toNativeSeparators(QDir::current().absoluteFilePath("demo/servidor")));
}

TEST(ConfigurarTeste, SemServidorOuSemPoderGravar)
{
    QTemporaryDir dir;
    AmbienteCli ambiente;
    ambiente.pastaPrograma = dir.path();
    const ExecucaoCli semServidor = executarCli({"configurar", "--utilizador", "sa"}, ambiente);
    EXPECT_EQ(semServidor.estado, SaidaUtilizacao);
    EXPECT_TRUE(semServidor.erros.contains("--servidor"));
    EXPECT_FALSE(QFile::exists(caminhoConfiguracao(dir.path())));

    ambiente.pastaPrograma = dir.filePath("nao/existe");
    const ExecucaoCli semPasta = executarCli({"configurar", "--servidor", "SRV"}, ambiente);
    EXPECT_EQ(semPasta.estado, SaidaFalha);
    EXPECT_TRUE(semPasta.erros.startsWith("Não foi possível gravar o ficheiro de configuração"))
        << semPasta.erros.toStdString();
}

}  // namespace
// --autenticacao is stored in plain text and read back; without it the
// file's choice stays. The signed-in Windows user's login stores neither name
// nor password.
TEST(ConfigurarTeste, AutenticacaoGuardadaOuMantida)
{
    QTemporaryDir dir;
    AmbienteCli ambiente;
    ambiente.pastaPrograma = dir.path();
    ambiente.passwordAmbiente = "s3gr#do";
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminhoConfiguracao(dir.path()));

    ExecucaoCli execucao = executarCli(
        {"configurar", "--servidor", "SRV", "--utilizador", "GABINETE\\ana", "--autenticacao", "windows"},
        ambiente);
    ASSERT_EQ(execucao.estado, SaidaEscrito) << execucao.erros.toStdString();
    EXPECT_TRUE(execucao.saida.contains("autenticação do Windows")) << execucao.saida.toStdString();
    EXPECT_EQ(*configuracao.LerValor("SQL", "Autenticacao"), "Windows");
    Resultado<DefinicoesLigacao> lidas = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
    EXPECT_EQ(lidas->autenticacao, ModoAutenticacao::Windows);
    EXPECT_EQ(lidas->utilizador, loginWindowsDaSessao() ? QString() : QStringLiteral("GABINETE\\ana"));
    EXPECT_EQ(lidas->password, loginWindowsDaSessao() ? QString() : QStringLiteral("s3gr#do"));

    execucao = executarCli({"configurar", "--servidor", "SRV2"}, ambiente);
    ASSERT_EQ(execucao.estado, SaidaEscrito) << execucao.erros.toStdString();
    EXPECT_EQ(*configuracao.LerValor("SQL", "Autenticacao"), "Windows");

    execucao = executarCli({"configurar", "--servidor", "SRV3", "--autenticacao", "sql"}, ambiente);
    ASSERT_EQ(execucao.estado, SaidaEscrito) << execucao.erros.toStdString();
    EXPECT_EQ(*configuracao.LerValor("SQL", "Autenticacao"), "SQL");

    execucao = executarCli({"configurar", "--servidor", "SRV4", "--autenticacao", "ntlm"}, ambiente);
    EXPECT_EQ(execucao.estado, SaidaUtilizacao);
    EXPECT_TRUE(execucao.erros.contains("indique windows (autenticação do Windows) ou sql"))
        << execucao.erros.toStdString();
    lidas = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(lidas.ok());
    EXPECT_EQ(lidas->servidor, "SRV3");
}

}  // namespace m10::teste
