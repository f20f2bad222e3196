// The program itself, copied into a folder of its own and started from
// another one, listing the server's databases (no window waits for anyone).

#include "gui/frmImportacao.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/BasePagamentos.h"
#include "support/LerFicheiro.h"
#include "support/PasswordIlegivel.h"
#include "support/Programas.h"
#include "support/TextoPrograma.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10 {
namespace {

struct Execucao {
    int estado = -1;
    QString saida;
    QString erros;
};

// Without `offscreen` the program gets no display and no platform choice
// either: as a script on a machine without a screen would start it.
Execucao executar(const QString& programa, const QString& pastaTrabalho, bool offscreen = true,
                  const QStringList& argumentos = {"--listar-bases"})
{
    QProcess processo;
    processo.setWorkingDirectory(pastaTrabalho);
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // As where the user has no session of their own (root in CI, a scheduled
    // task): Qt's notice of it must not reach standard error.
    ambiente.remove("XDG_RUNTIME_DIR");
    if (offscreen) {
        ambiente.insert("QT_QPA_PLATFORM", "offscreen");
    } else {
        for (const char* variavel : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
            ambiente.remove(variavel);
    }
    processo.setProcessEnvironment(ambiente);
    processo.start(programa, argumentos);
    Execucao execucao;
    if (!processo.waitForFinished(60000)) {
        processo.kill();
        processo.waitForFinished();
        return execucao;
    }
    execucao.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
    execucao.saida = teste::textoPrograma(processo.readAllStandardOutput());
    execucao.erros = teste::textoPrograma(processo.readAllStandardError());
    return execucao;
}

void configurar(const QString& pasta, const QString& servidor)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(QDir(pasta).filePath("Viduva10.zan"));
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar(servidor)).ok());
}

TEST(ProgramaModelo10, LeAsDefinicoesAoLadoDoProgramaENaoDaPastaDeTrabalho)
{
    const QString original = teste::caminhoPrograma("modelo10");
    ASSERT_TRUE(QFile::exists(original));

    QTemporaryDir raiz;
    QDir(raiz.path()).mkpath("programa");
    QDir(raiz.path()).mkpath("trabalho");
    QDir(raiz.path()).mkpath("dados");
    QDir(raiz.path()).mkpath("outros");
    const QString pastaPrograma = raiz.filePath("programa");
    const QString programa = pastaPrograma + "/modelo10" M10_SUFIXO_EXE;
    ASSERT_TRUE(QFile::copy(original, programa));
    ASSERT_TRUE(teste::criarBasePagamentos(raiz.filePath("dados/EMPA.db"), {}).ok());
    ASSERT_TRUE(teste::criarBasePagamentos(raiz.filePath("outros/ERRADA.db"), {}).ok());

    // Nothing stored next to the program: it would ask, so the check says so
    // and stores nothing, whatever lies in the working folder.
    configurar(raiz.filePath("trabalho"), "sqlite:" + raiz.filePath("outros"));
    const Execucao semDefinicoes = executar(programa, raiz.filePath("trabalho"));
    EXPECT_EQ(semDefinicoes.estado, 2) << semDefinicoes.erros.toStdString();
    EXPECT_FALSE(QFile::exists(pastaPrograma + "/Viduva10.zan"));

    configurar(pastaPrograma, "sqlite:" + raiz.filePath("dados"));
    const Execucao comDefinicoes = executar(programa, raiz.filePath("trabalho"));
    EXPECT_EQ(comDefinicoes.estado, 0) << comDefinicoes.erros.toStdString();
    EXPECT_EQ(comDefinicoes.saida, "EMPA\n");
    EXPECT_TRUE(comDefinicoes.erros.isEmpty()) << comDefinicoes.erros.toStdString();

    // The list needs no screen: it shows nothing. Scripts written for the
    // option's former name get the same.
    for (const char* opcao : {"--listar-bases", "--verificar"}) {
        SCOPED_TRACE(opcao);
        const Execucao semEcra = executar(programa, raiz.filePath("trabalho"), false, {opcao});
        EXPECT_EQ(semEcra.estado, 0) << semEcra.erros.toStdString();
        EXPECT_EQ(semEcra.saida, "EMPA\n");
    }
}

// A server that cannot list ends the program with the window's message on
// standard error, and nothing else there: a folder that is not there, and a
// SQL Server where nothing listens (never "lost": it was never reached).
TEST(ProgramaModelo10, ServidorQueNaoListaTerminaComAMensagem)
{
    const QString original = teste::caminhoPrograma("modelo10");
    ASSERT_TRUE(QFile::exists(original));

    QTemporaryDir pasta;
    const QString programa = pasta.filePath("modelo10" M10_SUFIXO_EXE);
    ASSERT_TRUE(QFile::copy(original, programa));
    QString portaFechada;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        portaFechada = QStringLiteral("127.0.0.1,%1").arg(livre.serverPort());
    }
    for (const QString& servidor : {"sqlite:" + pasta.filePath("nao-existe"), portaFechada}) {
        SCOPED_TRACE(servidor.toStdString());
        configurar(pasta.path(), servidor);
        const Execucao execucao = executar(programa, QDir::tempPath());
        EXPECT_NE(execucao.estado, 0);
        EXPECT_TRUE(execucao.saida.isEmpty());
        const Resultado<QStringList> lista = listarBasesDados({servidor, {}, {}});
        ASSERT_FALSE(lista.ok());
        EXPECT_EQ(execucao.erros, "Situação Anómala\n\rErro: " + lista.falha().descricao + "\n" +
                                      TextoComoEscolherOutroServidor + "\n");
        EXPECT_FALSE(execucao.erros.contains("perdeu-se")) << execucao.erros.toStdString();
    }
}

// A stored password this user cannot open here: the list asks nobody, says
// why and ends with status 2, the settings as they were.
TEST(ProgramaModelo10, PasswordQueNaoAbreNaoListaNemPergunta)
{
    const QString original = teste::caminhoPrograma("modelo10");
    ASSERT_TRUE(QFile::exists(original));
    QTemporaryDir pasta;
    const QString programa = pasta.filePath("modelo10" M10_SUFIXO_EXE);
    ASSERT_TRUE(QFile::copy(original, programa));
    ASSERT_TRUE(teste::criarBasePagamentos(pasta.filePath("EMPA.db"), {}).ok());
    configurar(pasta.path(), "sqlite:" + pasta.path());
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(QDir(pasta.path()).filePath("Viduva10.zan"));
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "PassWord", teste::passwordIlegivel()).ok());
    const QByteArray antes = teste::lerFicheiro(ficheiro.ficheiro());

    const Execucao execucao = executar(programa, QDir::tempPath());
    EXPECT_EQ(execucao.estado, 2) << execucao.erros.toStdString();
    EXPECT_TRUE(execucao.saida.isEmpty()) << execucao.saida.toStdString();
    EXPECT_TRUE(execucao.erros.startsWith("A palavra-passe guardada no ficheiro de configuração"))
        << execucao.erros.toStdString();
    EXPECT_FALSE(execucao.erros.contains("Não há servidor configurado")) << execucao.erros.toStdString();
    EXPECT_EQ(teste::lerFicheiro(ficheiro.ficheiro()), antes);
}

// Started where no window can be shown, the program says so in Portuguese
// and points to the command line; its help needs no screen.
TEST(ProgramaModelo10, SemAmbienteGraficoDizOQueFazer)
{
#ifdef Q_OS_WIN
    GTEST_SKIP() << "Windows has no session without a graphical environment";
#endif
    const QString programa = teste::caminhoPrograma("modelo10");
    ASSERT_TRUE(QFile::exists(programa));
    QTemporaryDir pasta;

    const Execucao semEcra = executar(programa, pasta.path(), false, {});
    EXPECT_EQ(semEcra.estado, 2);
    EXPECT_TRUE(semEcra.erros.contains("ambiente gráfico")) << semEcra.erros.toStdString();
    EXPECT_TRUE(semEcra.erros.contains("modelo10-cli")) << semEcra.erros.toStdString();

    const Execucao ajuda = executar(programa, pasta.path(), false, {"--help"});
    EXPECT_EQ(ajuda.estado, 0);
    EXPECT_TRUE(ajuda.saida.contains("--configurar")) << ajuda.saida.toStdString();
    EXPECT_TRUE(ajuda.saida.contains("--listar-bases")) << ajuda.saida.toStdString();
    // The former name still works but is not offered: modelo10-cli verificar checks a file.
    EXPECT_FALSE(ajuda.saida.contains("--verificar")) << ajuda.saida.toStdString();
    EXPECT_TRUE(ajuda.saida.endsWith("use o modelo10-cli (veja modelo10-cli --help).\n"))
        << ajuda.saida.toStdString();
    EXPECT_TRUE(ajuda.erros.isEmpty()) << ajuda.erros.toStdString();
}

}  // namespace
}  // namespace m10
