/*
 * Runs the built modelo10-cli as a separate process against a test server started by ServidorTds
 * over a temporary folder holding a SQLite payroll base named EMPA. The helper correr starts the
 * program with a chosen environment and waits for it. It returns status -1 with empty text if the
 * program times out or does not exit normally. The single test checks exit status, standard output
 * and standard error in several runs. It runs first without MODELO10_PASSWORD, then with it, then
 * with CSV and PDF reports and no graphical session, and last with an invalid year.
 */
#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/Programas.h"
#include "support/ServidorTeste.h"
#include "support/TextoPrograma.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

struct Processo {
    // -1 stays when the program timed out or did not exit normally.
    int estado = -1;
    QString saida;
    QString erros;
};

Processo correr(const QStringList& argumentos, const QProcessEnvironment& ambiente)
{
    QProcess processo;
    processo.setProcessEnvironment(ambiente);
    processo.start(caminhoPrograma("modelo10-cli"), argumentos);
    // The wait is 30 s. On timeout, the program is killed and waited for so it does not outlive
    // QProcess, and the default Processo is returned.
    if (!processo.waitForFinished(30000)) {
        processo.kill();
        processo.waitForFinished();
        return {};
    }
    return {processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1,
            textoPrograma(processo.readAllStandardOutput()), textoPrograma(processo.readAllStandardError())};
}

// The program itself: exit status, standard output and error, and the
// password taken from the environment.
TEST(ProgramaCliTeste, EstadoDeSaidaEPasswordDoAmbiente)
{
    ASSERT_TRUE(QFileInfo::exists(caminhoPrograma("modelo10-cli")));
    QTemporaryDir dir;
    ASSERT_TRUE(criarBasePagamentos(dir.filePath("EMPA.db"),
                                    umFuncionario("1", "100000001", {{2024, "001", "1000.00"}}))
                    .ok());
    QString erro;
    const auto servidor = ServidorTds::iniciar(dir.path(), "gabinete", "segredo", &erro);
    ASSERT_TRUE(servidor) << erro.toStdString();

    const QString ficheiro = dir.filePath("modelo10.txt");
    const QStringList argumentos{"--servidor",      servidor->nomeServidor(),
                                 "--utilizador",    "gabinete",
                                 "--ano",           "2024",
                                 "--ficheiro",      ficheiro,
                                 "--base-dados",    "EMPA",
                                 "--nif",           "501234567",
                                 "--rep-financas",  "0345",
                                 "--nif-toc",       "123456789",
                                 "--nif-rep-legal", "987654321"};
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    // Removing the variable makes the first run passwordless, even if the environment running the
    // tests sets it.
    ambiente.remove("MODELO10_PASSWORD");

    const Processo semPassword = correr(argumentos, ambiente);
    EXPECT_EQ(semPassword.estado, SaidaFalha);
    EXPECT_TRUE(semPassword.saida.isEmpty());
    // The refusal explained, and its likely cause.
    EXPECT_TRUE(
        semPassword.erros.contains("o servidor recusou o início de sessão do utilizador \"gabinete\", que "
                                   "foi tentado sem palavra-passe."))
        << semPassword.erros.toStdString();
    EXPECT_TRUE(semPassword.erros.contains("MODELO10_PASSWORD não está definida"))
        << semPassword.erros.toStdString();
    // A failed login leaves no output file behind.
    EXPECT_FALSE(QFile::exists(ficheiro));

    ambiente.insert("MODELO10_PASSWORD", "segredo");
    const Processo comPassword = correr(argumentos, ambiente);
    EXPECT_EQ(comPassword.estado, SaidaEscrito) << comPassword.erros.toStdString();
    // These NIFs fail validation, yet the run still succeeds. The warning follows the completion
    // line on standard error.
    EXPECT_TRUE(comPassword.erros.startsWith("Operação concluída!\nAtenção: estes NIF não são válidos:\n"))
        << comPassword.erros.toStdString();
    EXPECT_TRUE(comPassword.saida.contains("Funcionários:             1\n"))
        << comPassword.saida.toStdString();
    EXPECT_TRUE(QFile::exists(ficheiro));

    // A PDF report takes Qt's graphics, which speak up where the user has no
    // session (root in CI, a scheduled task): standard error still holds the
    // program's own lines alone, as with a CSV report, which needs none.
    QProcessEnvironment semSessao = ambiente;
    // Removing these variables imitates a run with no user session, where Qt's graphics would
    // otherwise print their own messages.
    for (const char* variavel : {"XDG_RUNTIME_DIR", "QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        semSessao.remove(variavel);
    QStringList erros;
    for (const char* resumo : {"resumo.csv", "resumo.pdf"}) {
        SCOPED_TRACE(resumo);
        const Processo comResumo =
            correr(argumentos + QStringList{"--resumo", dir.filePath(resumo)}, semSessao);
        EXPECT_EQ(comResumo.estado, SaidaEscrito) << comResumo.erros.toStdString();
        EXPECT_TRUE(QFile::exists(dir.filePath(resumo)));
        erros << comResumo.erros;
    }
    // The PDF run's errors must equal the CSV run's, and both must equal the run without a report.
    EXPECT_EQ(erros.value(1), erros.value(0));
    EXPECT_EQ(erros.value(0), comPassword.erros);

    // mid(0, 4) keeps only --servidor and --utilizador, so --ficheiro and --base-dados are also
    // missing. The error must still begin with "Valor inválido!".
    const Processo anoErrado = correr(QStringList{"--ano", "2009"} + argumentos.mid(0, 4), ambiente);
    EXPECT_EQ(anoErrado.estado, SaidaUtilizacao);
    EXPECT_TRUE(anoErrado.erros.startsWith("Valor inválido!\n")) << anoErrado.erros.toStdString();
}

}  // namespace
}  // namespace m10::teste
