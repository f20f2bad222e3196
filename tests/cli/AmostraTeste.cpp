/*
 * Tests the `amostra` command, which creates sample databases in a folder, and checks that the
 * other commands accept what it creates. Each run goes through `executarCli` in the same process,
 * with an `AmbienteCli` rooted in a temporary directory. The tests cover four cases: a sample
 * followed by its declaration, refusing to overwrite unless `--substituir` is given, keeping the
 * old files when a write fails, a folder that cannot be written, and a missing `--pasta`.
 */
#include "cli/ExecutarCli.h"
#include "support/LimiteTamanhoFicheiro.h"

#include <QDir>
#include <QTemporaryDir>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// The demo: the sample server, then its two companies declared with the
// parameters of the first one's record.
TEST(AmostraTeste, DuasEmpresasDeclaradasComOsParametrosDoRegistoDaEmpresa)
{
    QTemporaryDir dir;
    RelogioFixo relogio;
    // The same fixed clock is also passed to the second sample and declaration below, so anything
    // the program reads from it is the same in both runs.
    AmbienteCli ambiente{dir.path(), std::nullopt, &relogio};
    const QString pasta = dir.filePath("servidor");

    const ExecucaoCli criada = executarCli({"amostra", "--pasta", pasta}, ambiente);
    ASSERT_EQ(criada.estado, SaidaEscrito) << criada.erros.toStdString();
    // QDir sorts by name by default, so the sample must create exactly these three files and no
    // others.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), (QStringList{"EMPA.db", "EMPB.db", "OUTRA.db"}));

    const QString ficheiro = dir.filePath("modelo10.txt");
    // All three sample databases are named, and OUTRA is among them. The run must still succeed,
    // with OUTRA reported as ignored in `erros` next to the success line.
    const ExecucaoCli r =
        executarCli({"--servidor", "sqlite:" + pasta, "--ano", "2025", "--ficheiro", ficheiro, "--base-dados",
                     "EMPA", "--base-dados", "EMPB", "--base-dados", "OUTRA"},
                    ambiente);
    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    EXPECT_EQ(r.erros,
              "Operação concluída!\n"
              "A base de dados OUTRA foi ignorada: não é uma base de dados de salários desta aplicação.\n");
    EXPECT_TRUE(r.saida.contains("Empresas declaradas:      EMPA, EMPB\n")) << r.saida.toStdString();

    // The declaration is split into lines, and only records starting with `J02` are counted.
    const QList<QByteArray> registos = lerFicheiro(ficheiro).split('\n');
    qsizetype j02 = 0;
    for (const QByteArray& registo : registos) {
        if (registo.startsWith("J02")) ++j02;
    }
    // The bounds check the size of the sample without tying the test to an exact count.
    EXPECT_GT(j02, 40);
    EXPECT_LT(j02, 80);

    // The same sample, made again elsewhere, gives the same declaration.
    const QString outraPasta = dir.filePath("outro");
    ASSERT_EQ(executarCli({"amostra", "--pasta", outraPasta}, ambiente).estado, SaidaEscrito);
    const QString outroFicheiro = dir.filePath("outro.txt");
    ASSERT_EQ(executarCli({"--servidor", "sqlite:" + outraPasta, "--ano", "2025", "--ficheiro", outroFicheiro,
                           "--base-dados", "EMPA", "--base-dados", "EMPB"},
                          ambiente)
                  .estado,
              SaidaEscrito);
    // A second sample in another folder must produce a declaration with the same bytes, so the
    // sample must not vary between runs.
    EXPECT_EQ(lerFicheiro(outroFicheiro), lerFicheiro(ficheiro));
}

// Databases the office had in the folder, by name and bytes.
QMap<QString, QByteArray> conteudos(const QString& pasta)
{
    QMap<QString, QByteArray> ficheiros;
    // Hidden files are listed as well, so a temporary file left behind by a failed replacement
    // would make the comparison fail.
    for (const QString& nome : QDir(pasta).entryList(QDir::Files | QDir::Hidden)) {
        ficheiros[nome] = lerFicheiro(QDir(pasta).filePath(nome));
    }
    return ficheiros;
}

TEST(AmostraTeste, SoSubstituiComSubstituirESoDepoisDeCompletas)
{
    QTemporaryDir dir;
    AmbienteCli ambiente{dir.path(), std::nullopt, nullptr};
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const char* nome : {"EMPA.db", "OUTRA.db"}) {
        QFile ficheiro(QDir(pasta).filePath(nome));
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
        ficheiro.write(QByteArray("base de dados do gabinete: ") + nome);
    }
    const QMap<QString, QByteArray> antes = conteudos(pasta);

    ExecucaoCli r = executarCli({"amostra", "--pasta", pasta}, ambiente);
    // Existing databases make this a usage refusal. The message lists them by name, uses the
    // platform's path separators, and points to `--substituir`.
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_EQ(r.erros,
              QStringLiteral("A pasta %1 já tem as bases de dados EMPA, OUTRA. Nada foi criado; para as "
                             "substituir pelas do exemplo, use --substituir.\n")
                  .arg(QDir::toNativeSeparators(pasta)));
    EXPECT_EQ(conteudos(pasta), antes);

#ifdef Q_OS_UNIX
    {
        // The disk fills while the first new database is written.
        const LimiteTamanhoFicheiro limite(100 * 1024);
        // `r` is assigned inside the block, so the file size limit covers only this run and is
        // lifted when `limite` goes out of scope.
        r = executarCli({"amostra", "--pasta", pasta, "--substituir"}, ambiente);
    }
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_FALSE(r.erros.isEmpty());
    // The failed replacement must leave both original files byte for byte as they were.
    EXPECT_EQ(conteudos(pasta), antes);
#endif

    r = executarCli({"amostra", "--pasta", pasta, "--substituir"}, ambiente);
    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    const QString nova = dir.filePath("nova");
    ASSERT_EQ(executarCli({"amostra", "--pasta", nova}, ambiente).estado, SaidaEscrito);
    // After a successful replacement, the folder must match a sample created from scratch. EMPB is
    // now present and the text files are gone.
    EXPECT_EQ(conteudos(pasta), conteudos(nova));
    EXPECT_EQ(conteudos(pasta).keys(), (QStringList{"EMPA.db", "EMPB.db", "OUTRA.db"}));
}

#ifdef Q_OS_UNIX
// A folder that takes no new file is named, with why, and never the
// temporary file the clerk did not choose; nothing is left in it.
TEST(AmostraTeste, PastaSoDeLeituraDizQualEPorque)
{
    QTemporaryDir dir;
    const QString fechada = dir.filePath("fechada");
    ASSERT_TRUE(QDir().mkpath(fechada));
    // Mode 0555 lets the folder be read and entered but not written, so creating anything in it
    // fails.
    ASSERT_EQ(::chmod(QFile::encodeName(fechada).constData(), 0555), 0);
    // The destructor restores write permission even when an assertion returns early, so
    // `QTemporaryDir` can still remove the folder.
    struct Reposicao {
        QString pasta;
        ~Reposicao() { ::chmod(QFile::encodeName(pasta).constData(), 0755); }
    } reposicao{fechada};
    // When the process can write despite the permissions, no refusal can happen, so the test is
    // skipped rather than failed.
    if (::access(QFile::encodeName(fechada).constData(), W_OK) == 0)
        GTEST_SKIP() << "Quem corre os testes escreve numa pasta só de leitura (root ignora as permissões): "
                        "não há como ver a recusa.";

    // The first case writes into the closed folder itself. The second must first create a
    // subfolder inside it, which fails with a different opening phrase.
    const std::pair<QString, QString> casos[] = {
        {fechada, "Não foi possível criar as bases de dados na pasta \"" + fechada + "\": "},
        {fechada + "/nova", "Não foi possível criar a pasta \"" + fechada + "/nova\": "},
    };
    for (const auto& [pasta, inicio] : casos) {
        SCOPED_TRACE(pasta.toStdString());
        const ExecucaoCli r =
            executarCli({"amostra", "--pasta", pasta}, AmbienteCli{dir.path(), std::nullopt, nullptr});
        EXPECT_EQ(r.estado, SaidaFalha);
        // Each message starts with its own phrase and ends with the same reason for the refusal.
        EXPECT_EQ(r.erros, inicio + "não tem permissão para escrever nessa pasta ou nesse ficheiro.\n");
        EXPECT_TRUE(r.saida.isEmpty());
        // Neither case may leave a file or subfolder inside the closed folder.
        EXPECT_TRUE(QDir(fechada).isEmpty());
    }
}
#endif

TEST(AmostraTeste, SemPastaERecusado)
{
    // A default environment is enough, because the missing `--pasta` is refused before anything
    // else is used.
    const ExecucaoCli r = executarCli({"amostra"}, AmbienteCli{});
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_EQ(r.erros, "Deve indicar a pasta (--pasta).\n");
}

}  // namespace
}  // namespace m10::teste
