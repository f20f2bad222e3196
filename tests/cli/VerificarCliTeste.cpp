// "modelo10-cli verificar": what it prints and its exit status.

#include "cli/ExecutarCli.h"
#include "declaration/verificacao/VerificacaoDeclaracao.h"
#include "support/Programas.h"
#include "support/TextoPrograma.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>

#ifdef Q_OS_UNIX
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace m10::teste {
namespace {

// M10_TESTS_DIR comes from the build. The file is a reference declaration with three employees.
const QString Referencia = QStringLiteral(M10_TESTS_DIR "/declaration/golden/tres_funcionarios.txt");

// Runs the subcommand in the test's own process through executarCli.
ExecucaoCli verificar(const QStringList& argumentos)
{
    return executarCli(QStringList{"verificar"} + argumentos, AmbienteCli{});
}

TEST(VerificarCli, FicheiroSemProblemasListaOsAvisosEResume)
{
    const ExecucaoCli r = verificar({Referencia});
    EXPECT_EQ(r.estado, SaidaEscrito);
    EXPECT_TRUE(r.erros.isEmpty());
    const QStringList linhas = r.saida.split(u'\n');
    // The 12 pieces are 5 warnings, 6 summary lines, and the empty piece after the final newline.
    ASSERT_EQ(linhas.size(), 12) << r.saida.toStdString();
    for (int i = 0; i < 5; ++i) EXPECT_TRUE(linhas[i].contains(": aviso: o NIF ")) << linhas[i].toStdString();
    EXPECT_TRUE(linhas[0].startsWith("linha 2: "));
    // Joining the pieces from the sixth on with \n rebuilds the summary, including its trailing
    // newline.
    EXPECT_EQ(linhas.mid(5).join(u'\n'),
              "Sem problemas; 5 avisos.\n"
              "Funcionários (registos J02):  3\n"
              "Rendimentos:                           13 325,7934 €\n"
              "Retenções de IRS:                       2 345,605  €\n"
              "Contribuições:                          1 358,0195 €\n"
              "Quotizações sindicais:                     -2,50   €\n");

    // With --estrito those numbers are problems.
    const ExecucaoCli estrito = verificar({"--estrito", Referencia});
    // With --estrito, the same 5 findings count as problems and change the exit status.
    EXPECT_EQ(estrito.estado, SaidaProblemas);
    EXPECT_TRUE(estrito.saida.startsWith("linha 2: o NIF da empresa 501234567"))
        << estrito.saida.toStdString();
    EXPECT_TRUE(estrito.saida.contains("\n5 problemas.\n")) << estrito.saida.toStdString();
}

TEST(VerificarCli, FicheiroComProblemas)
{
    QTemporaryDir dir;
    QFile original(Referencia);
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray conteudo = original.readAll();
    // Each record is taken as a 174-byte line, so offset 174 * 3 starts the fourth line.
    conteudo.remove(174 * 3, 174);  // record 004
    // The last two bytes, the final line ending, become a lone LF, which gives the second problem.
    conteudo.replace(conteudo.size() - 2, 2, "\n");
    // The space in the name checks that such paths are read as one argument.
    const QString caminho = dir.filePath("outro programa.txt");
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ficheiro.write(conteudo);
    ficheiro.close();

    const ExecucaoCli r = verificar({caminho});
    EXPECT_EQ(r.estado, SaidaProblemas);
    EXPECT_TRUE(r.saida.contains("\nlinha 4: falta o registo 004 antes desta linha\n"))
        << r.saida.toStdString();
    EXPECT_TRUE(r.saida.contains("\nlinha 11: a linha termina em LF sem CR; deve terminar em CR LF\n"))
        << r.saida.toStdString();
    // With problems present, the warnings are still counted and the summary is still printed.
    EXPECT_TRUE(r.saida.contains("\n2 problemas e 5 avisos.\nFuncionários (registos J02):  3\n"))
        << r.saida.toStdString();
}

TEST(VerificarCli, FicheiroQueNaoSeLe)
{
    QTemporaryDir dir;
    struct Caso {
        QStringList argumentos;
        QString erros;
    };
    // The nonexistent-file and folder messages show the path with native separators. The usage
    // mistakes end with the subcommand's hint.
    QList<Caso> casos{
        {{dir.filePath("nao-existe.txt")},
         QStringLiteral("O ficheiro \"%1\" não existe.\n")
             .arg(QDir::toNativeSeparators(dir.filePath("nao-existe.txt")))},
        {{dir.path()},
         QStringLiteral("\"%1\" é uma pasta, não um ficheiro.\n").arg(QDir::toNativeSeparators(dir.path()))},
        {{}, "Deve indicar o ficheiro a verificar.\nVeja modelo10-cli verificar --help.\n"},
        {{Referencia, Referencia},
         "Argumento inesperado: " + Referencia + ".\nVeja modelo10-cli verificar --help.\n"},
        {{"--rapido", Referencia}, "Opção desconhecida: --rapido.\nVeja modelo10-cli verificar --help.\n"},
    };
#ifdef Q_OS_UNIX
    // A FIFO would be read forever.
    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The FIFO is refused as not a regular file instead of being read.
    casos.append({{fifo}, QStringLiteral("\"%1\" não é um ficheiro comum.\n").arg(fifo)});
    // Whoever runs as root reads anything.
    if (::geteuid() != 0) {
        const QString fechado = dir.filePath("fechado.txt");
        ASSERT_TRUE(QFile::copy(Referencia, fechado));
        // Mode 0 removes every permission, so opening the copy fails.
        ASSERT_EQ(::chmod(QFile::encodeName(fechado).constData(), 0), 0);
        casos.append(
            {{fechado},
             QStringLiteral("Não foi possível ler o ficheiro \"%1\": não tem permissão de leitura.\n")
                 .arg(fechado)});
    }
#endif
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
        const ExecucaoCli r = verificar(caso.argumentos);
        // Every case is a usage error, with nothing on standard output.
        EXPECT_EQ(r.estado, SaidaUtilizacao);
        EXPECT_EQ(r.erros, caso.erros);
        EXPECT_TRUE(r.saida.isEmpty());
    }
}

// Files far larger than any declaration, checked by the program itself in
// memory that does not grow with them; how much it took is printed.
TEST(VerificarCli, FicheirosGrandesEmMemoriaLimitada)
{
    QTemporaryDir dir;
    QFile referencia(Referencia);
    ASSERT_TRUE(referencia.open(QIODevice::ReadOnly));
    // The first 174 bytes are the first record, record 001.
    const QByteArray primeiroRegisto = referencia.read(174);
    const qsizetype oitoMb = 8 * 1024 * 1024;
    const QString naoEDeclaracao =
        QStringLiteral("não é uma declaração Modelo 10, e não foi verificado mais nada\n");
    const struct {
        const char* nome;
        QByteArray conteudo;
        QString inicio;  // of what is written
        QString fim;
    } casos[] = {
        {"8 MB de LF", QByteArray(oitoMb, '\n'),
         "linha 1: a linha termina em LF sem CR; deve terminar em CR LF\nlinha 1: a linha está vazia\n"
         "linha 1: o ficheiro não começa pelo registo 001: " +
             naoEDeclaracao,
         "\n3 problemas.\n"},
        // Every line is read: two problems each, the first few hundred listed.
        {"o registo 001 e 8 MB de LF", primeiroRegisto + QByteArray(oitoMb, '\n'),
         "linha 2: a linha termina em LF sem CR; deve terminar em CR LF\nlinha 2: a linha está vazia\n",
         QStringLiteral("\nlinha %1: a linha está vazia\n… e mais %2 problemas.\n%3 problemas.\n")
             .arg(1 + MaximoProblemasListados / 2)
             .arg(2 * oitoMb + 8 - MaximoProblemasListados)
             .arg(2 * oitoMb + 8)},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString caminho = dir.filePath(QStringLiteral("grande.txt"));
        QFile ficheiro(caminho);
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(ficheiro.write(caso.conteudo), caso.conteudo.size());
        ficheiro.close();

        QProcess processo;
        processo.start(caminhoPrograma("modelo10-cli"), {"verificar", caminho});
        // A separate process is used so its memory can be measured; it gets up to 120 s.
        ASSERT_TRUE(processo.waitForFinished(120000));
        const QString saida = textoPrograma(processo.readAllStandardOutput());
        EXPECT_EQ(processo.exitCode(), SaidaProblemas);
        EXPECT_TRUE(saida.startsWith(caso.inicio)) << saida.left(2000).toStdString();
        EXPECT_TRUE(saida.contains(caso.fim)) << saida.right(2000).toStdString();
        // A file rejected as not a declaration gets no summary of employees.
        EXPECT_FALSE(saida.contains(u"Funcionários") && caso.inicio.endsWith(naoEDeclaracao));
        // Not under AddressSanitizer, whose shadow memory and quarantine
        // make any memory figure meaningless.
#if defined(Q_OS_LINUX) && !defined(__SANITIZE_ADDRESS__)
        // The largest child so far, counting the copy of this test it was
        // forked from before it became the program.
        rusage uso{};
        // For children, ru_maxrss on Linux is in kilobytes and is the largest single child waited
        // for so far. Earlier children therefore count too.
        ASSERT_EQ(::getrusage(RUSAGE_CHILDREN, &uso), 0);
        const long picoKb = uso.ru_maxrss;
        std::printf("verificar, %s: pico de memória %ld KB\n", caso.nome, picoKb);
        // The peak is saved in the test's report under the case's name.
        RecordProperty(caso.nome, static_cast<int>(picoKb));
        // The peak must stay below 64 MiB for files of more than 8 MiB.
        EXPECT_LT(picoKb, 64 * 1024);
#endif
    }
}

TEST(VerificarCli, AjudaEmPortugues)
{
    const ExecucaoCli r = verificar({"--help"});
    EXPECT_EQ(r.estado, SaidaEscrito);
    EXPECT_TRUE(r.saida.startsWith("Utilização: modelo10-cli verificar FICHEIRO [--estrito]\n"));
    // The general help also shows the verificar usage.
    EXPECT_TRUE(executarCli({"--help"}, AmbienteCli{}).saida.contains("modelo10-cli verificar FICHEIRO"));
}

}  // namespace
}  // namespace m10::teste
