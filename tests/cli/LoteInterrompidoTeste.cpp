#include "cli/ExecutarCli.h"
#include "declaration/verificacao/NifValido.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/Programas.h"
#include "support/ServidorTeste.h"
#include "support/TextoPrograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <signal.h>
#include <sys/types.h>
#endif

#include <functional>

namespace m10::teste {
namespace {

// How a run is interrupted from outside: a name, and what sends it.
struct Interrupcao {
    const char* nome;
    std::function<bool(const QProcess&)> enviar;
};

#ifdef Q_OS_WIN
// Ctrl-C as a console sends it: to every process of the child's console (a
// hidden one of its own, since this test has none), with this test attached
// to it for the moment and deaf to it until the child is gone. Under Wine the
// server turns it into a SIGINT to the child's process, which arrives as
// CTRL_C_EVENT on a thread of its own, as Windows delivers it.
bool enviarCtrlC(const QProcess& processo)
{
    FreeConsole();
    if (!AttachConsole(static_cast<DWORD>(processo.processId()))) return false;
    SetConsoleCtrlHandler(nullptr, TRUE);
    const bool enviado = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0);
    FreeConsole();
    return enviado;
}

const Interrupcao Interrupcoes[] = {{"Ctrl-C", enviarCtrlC}};
#else
bool enviarSinal(const QProcess& processo, int sinal)
{
    return ::kill(static_cast<pid_t>(processo.processId()), sinal) == 0;
}

const Interrupcao Interrupcoes[] = {
    {"SIGINT", [](const QProcess& p) { return enviarSinal(p, SIGINT); }},
    {"SIGTERM", [](const QProcess& p) { return enviarSinal(p, SIGTERM); }},
    {"SIGHUP", [](const QProcess& p) { return enviarSinal(p, SIGHUP); }},
};
#endif

// A tax number that passes its check: eight digits and the one they call for.
// (Unused where the test is skipped.)
[[maybe_unused]] QString nifComControlo(int oitoAlgarismos)
{
    const QString inicio = QString::number(oitoAlgarismos);
    return inicio + QString::number(*digitoControloNif(inicio));
}

// Ctrl-C, or the terminal closed, in the middle of a batch (a child
// modelo10-cli, over a server slow enough to be caught at work): it ends
// with status 3 saying which companies were not reached, each file is either
// the old one or a whole new one, and no lock or temporary file is left.
TEST(LoteInterrompidoTeste, CtrlCAMeioDeixaFicheirosInteirosESemBloqueios)
{
    QTemporaryDir dir;
    const QString servidor = dir.filePath("servidor");
    const QString pasta = dir.filePath("declaracoes");
    ASSERT_TRUE(QDir().mkpath(servidor));
    ASSERT_TRUE(QDir().mkpath(pasta));
    constexpr int Empresas = 12;
    QStringList nifs;
    for (int i = 0; i < Empresas; ++i) {
        const QString nif = nifComControlo(50100000 + i);
        nifs.append(nif);
        BasePagamentos base;
        base.func1 = {{"1", nifComControlo(10000000 + i)}, {"2", nifComControlo(20000000 + i)}};
        base.mov = {{2024, "1", "001", "1000.00"}, {2024, "2", "001", "2000.00"}, {2024, "2", "053", "1.00"}};
        base.empresa = {{nif, "0345", "123456789", "987654322"}};
        ASSERT_TRUE(
            criarBasePagamentos(QStringLiteral("%1/EMP%2.db").arg(servidor).arg(i, 2, 10, QChar(u'0')), base)
                .ok());
    }
    QString erro;
    const auto tds =
        ServidorTds::iniciar(servidor, "gabinete", "pw", &erro, "127.0.0.1", {"--atraso-ms", "20"});
    ASSERT_TRUE(tds) << erro.toStdString();
    const auto ficheiro = [&](const QString& nif) { return pasta + "/modelo10-2024-" + nif + ".txt"; };

    // What the single run writes from each database, to judge a new file by.
    QList<QByteArray> unicas;
    for (int i = 0; i < Empresas; ++i) {
        const QString unica = dir.filePath("unica.txt");
        QFile::remove(unica);
        const ExecucaoCli r =
            executarCli({"--servidor", "sqlite:" + servidor, "--ano", "2024", "--ficheiro", unica,
                         "--base-dados", QStringLiteral("EMP%1").arg(i, 2, 10, QChar(u'0'))},
                        AmbienteCli{dir.path(), std::nullopt, nullptr});
        ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
        unicas.append(lerFicheiro(unica));
    }
    QFile::remove(dir.filePath("unica.txt"));

    for (const Interrupcao& interrupcao : Interrupcoes) {
        SCOPED_TRACE(interrupcao.nome);
        for (const QString& nif : nifs) {
            QFile anterior(ficheiro(nif));
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly | QIODevice::Truncate));
            anterior.write(declaracaoAnterior());
        }
        QProcess processo;
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("MODELO10_PASSWORD", "pw");
        processo.setProcessEnvironment(ambiente);
#ifdef Q_OS_WIN
        // A console of its own, so that its Ctrl-C reaches nobody else.
        processo.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments* argumentos) { argumentos->flags |= CREATE_NO_WINDOW; });
#else
        // Tests started in the background or under nohup ignore these signals, and the
        // program rightly keeps a signal it was started ignoring: the child starts with
        // the defaults.
        processo.setChildProcessModifier([] {
            for (const int s : {SIGINT, SIGTERM, SIGHUP}) ::signal(s, SIG_DFL);
        });
#endif
        processo.start(caminhoPrograma("modelo10-cli"),
                       {"lote", "--servidor", tds->nomeServidor(), "--utilizador", "gabinete", "--ano",
                        "2024", "--pasta", pasta, "--ligacoes", "2"});
        ASSERT_TRUE(processo.waitForStarted());

        // Interrupted as soon as the first company is written. A file is
        // new once it is the whole new declaration: one that cannot be read
        // for a moment (the run checking or replacing it) is not.
        const auto novos = [&] {
            int n = 0;
            for (int i = 0; i < Empresas; ++i) n += lerFicheiro(ficheiro(nifs[i])) == unicas[i] ? 1 : 0;
            return n;
        };
        QDeadlineTimer prazo(60000);
        while (novos() == 0 && processo.state() == QProcess::Running && !prazo.hasExpired())
            QThread::msleep(5);
        ASSERT_EQ(processo.state(), QProcess::Running) << processo.readAllStandardError().toStdString();
        ASSERT_TRUE(interrupcao.enviar(processo));
        ASSERT_TRUE(processo.waitForFinished(60000));
#ifdef Q_OS_WIN
        SetConsoleCtrlHandler(nullptr, FALSE);  // the child, the only other one on that console, is gone
#endif

        EXPECT_EQ(processo.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(processo.exitCode(), SaidaFalha);
        const QString saida = textoPrograma(processo.readAllStandardOutput());
        EXPECT_TRUE(saida.contains("NÃO ALCANÇADA")) << saida.toStdString();
        EXPECT_TRUE(saida.contains("; interrompida: ")) << saida.toStdString();

        const int escritos = novos();
        EXPECT_GE(escritos, 1);
        EXPECT_LT(escritos, Empresas) << "the run was not caught in the middle";
        for (int i = 0; i < Empresas; ++i) {
            SCOPED_TRACE(nifs[i].toStdString());
            const QByteArray atual = lerFicheiro(ficheiro(nifs[i]));
            // Either the old one or a whole new one.
            if (atual != declaracaoAnterior()) {
                EXPECT_EQ(atual, unicas[i]);
            }
        }
        QStringList esperados;
        for (const QString& nif : nifs) esperados.append("modelo10-2024-" + nif + ".txt");
        esperados.sort();
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name), esperados);
    }
}

}  // namespace
}  // namespace m10::teste
