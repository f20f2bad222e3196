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

    // Another login, without the environment variable or a terminal: the
    // old login's password is not carried over to it, and the clerk is told.
    ambiente.passwordAmbiente.reset();
    ASSERT_EQ(executarCli({"configurar", "--servidor", "SRV2"}, ambiente).estado, SaidaEscrito);
    const Resultado<DefinicoesLigacao> segunda = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(segunda.ok());
    EXPECT_EQ(segunda->servidor, "SRV2");
    EXPECT_EQ(segunda->utilizador, "");
    EXPECT_EQ(segunda->password, "");
}

// A stored password is never erased unasked: not by changing the kind of
// login or retyping the server, not at a terminal where Enter is pressed,
// not from a script without the variable. Only --sem-palavra-passe (or an
// empty variable, said outright) clears it, and another login's password is
// not carried over.
TEST(ConfigurarTeste, APalavraPasseGuardadaNuncaEApagadaSemPedido)
{
    struct Caso {
        const char* nome;
        QStringList argumentos;
        std::optional<QString> variavel;
        std::optional<std::optional<QString>> terminal;  // unset: no terminal; nullopt: input closed
        QString password;
        QString nota;      // a line of the output
        QString pergunta;  // what the terminal was asked
    };
    const QString mantida = "A palavra-passe guardada foi mantida.";
    const QString nenhuma =
        "Não foi gravada nenhuma palavra-passe: para a gravar, defina a variável "
        "MODELO10_PASSWORD ou corra este comando num terminal.";
    const QStringList mesmoLogin{"--servidor", "srv\\salarios", "--utilizador", "GABINETE"};
    const Caso casos[] = {
        {"sem variável nem terminal", mesmoLogin, {}, {}, "antiga", mantida, {}},
        {"outra autenticação",
         mesmoLogin + QStringList{"--autenticacao", "sql"},
         {},
         {},
         "antiga",
         mantida,
         {}},
        {"outro servidor", {"--servidor", "SRV2", "--utilizador", "gabinete"}, {}, {}, "", nenhuma, {}},
        {"terminal, Enter",
         mesmoLogin,
         {},
         QString(),
         "antiga",
         mantida,
         "Palavra-passe de GABINETE (Enter mantém a guardada): "},
        {"terminal, outra",
         mesmoLogin,
         {},
         QString("nova"),
         "nova",
         {},
         "Palavra-passe de GABINETE (Enter mantém a guardada): "},
        {"terminal fechado",
         mesmoLogin,
         {},
         std::optional<QString>(),
         "antiga",
         mantida,
         "Palavra-passe de GABINETE (Enter mantém a guardada): "},
        {"terminal, outro utilizador",
         {"--servidor", "SRV\\SALARIOS", "--utilizador", "rui"},
         {},
         QString(),
         "",
         {},
         "Palavra-passe de rui: "},
        {"variável", mesmoLogin, QString("dada"), QString("nunca"), "dada", {}, {}},
        {"variável vazia", mesmoLogin, QString(), {}, "", {}, {}},
        {"--sem-palavra-passe",
         mesmoLogin + QStringList{"--sem-palavra-passe"},
         {},
         QString("nunca"),
         "",
         "A palavra-passe foi apagada.",
         {}},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QTemporaryDir dir;
        AmbienteCli ambiente;
        ambiente.pastaPrograma = dir.path();
        ambiente.passwordAmbiente = "antiga";
        ASSERT_EQ(
            executarCli({"configurar", "--servidor", "SRV\\SALARIOS", "--utilizador", "gabinete"}, ambiente)
                .estado,
            SaidaEscrito);
        ambiente.passwordAmbiente = caso.variavel;
        QStringList perguntas;
        if (caso.terminal) {
            ambiente.perguntarPassword = [&](const QString& pergunta) {
                perguntas.append(pergunta);
                return *caso.terminal;
            };
        }

        const ExecucaoCli r = executarCli(QStringList{"configurar"} + caso.argumentos, ambiente);
        ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
        const Resultado<DefinicoesLigacao> lidas = definicoesCli({}, {}, std::nullopt, dir.path());
        ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
        EXPECT_EQ(lidas->password, caso.password);
        EXPECT_EQ(r.saida.split('\n', Qt::SkipEmptyParts).size(), caso.nota.isEmpty() ? 1 : 2)
            << r.saida.toStdString();
        if (!caso.nota.isEmpty()) {
            EXPECT_TRUE(r.saida.endsWith(caso.nota + "\n")) << r.saida.toStdString();
        }
        EXPECT_EQ(perguntas, caso.pergunta.isEmpty() ? QStringList() : QStringList{caso.pergunta});
    }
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
// file's choice stays. The session's own login (the signed-in Windows user, or
// elsewhere the session's Kerberos ticket) stores neither name nor password.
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
    // Without a user, a Windows login is the session's own on every system
    // (elsewhere its Kerberos ticket): the password in the environment is not stored.
    execucao = executarCli({"configurar", "--servidor", "SRV5", "--autenticacao", "windows"}, ambiente);
    ASSERT_EQ(execucao.estado, SaidaEscrito) << execucao.erros.toStdString();
    const Resultado<DefinicoesLigacao> guardado = lerLoginGuardado(configuracao);
    ASSERT_TRUE(guardado.ok()) << guardado.falha().descricao.toStdString();
    EXPECT_EQ(guardado->password, "");
    lidas = definicoesCli({}, {}, std::nullopt, dir.path());
    ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
    EXPECT_EQ(lidas->servidor, "SRV5");
    EXPECT_EQ(lidas->utilizador, "");
    EXPECT_EQ(lidas->password, "");
}

}  // namespace m10::teste
