// Only a declaration is ever replaced, and only by one run at a time: what
// the command line does with a target that is anything else.

#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/Programas.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <functional>

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace m10::teste {
namespace {

// Writes the given bytes to a path; a failed ASSERT here ends only this helper, so the calling
// test goes on with whatever the file system holds.
void cria(const QString& caminho, const QByteArray& conteudo)
{
    QFile ficheiro(caminho);
    ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
    ASSERT_EQ(ficheiro.write(conteudo), conteudo.size());
}

// Each test gets a fresh temporary folder with a "servidor" folder holding the databases and a
// "saida" folder for the targets under test.
class DestinoDeclaracaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("servidor"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("saida"));
        ASSERT_TRUE(criarBasePagamentos(servidor("EMPA.db"),
                                        umFuncionario("1", "100000001", {{2024, "001", "1000.00"}}))
                        .ok());
        // A zero-byte file with a database's name, so a target that is this file must be
        // recognised as a server database by where it is, since it has no contents to show it.
        cria(servidor("VAZIA.db"), {});  // listed by the server, though nothing in it yet
    }

    // With no name this is the server folder itself, used both after "sqlite:" and for snapshots.
    QString servidor(const QString& nome = {}) const { return dir.filePath("servidor/" + nome); }
    QString saida(const QString& nome) const { return dir.filePath("saida/" + nome); }

    // The company's numbers are given on the line, so no company record has to be read and no user
    // or password is needed against the embedded engine.
    QStringList argumentos(const QString& ficheiro) const
    {
        return {"--servidor",      "sqlite:" + servidor(),
                "--ano",           "2024",
                "--ficheiro",      ficheiro,
                "--base-dados",    "EMPA",
                "--nif",           "501234567",
                "--rep-financas",  "0345",
                "--nif-toc",       "123456789",
                "--nif-rep-legal", "987654321"};
    }

    QTemporaryDir dir;
    RelogioFixo relogio;
    // Members are built in declaration order, so dir exists before dir.path() is called here; the
    // environment carries no password.
    AmbienteCli ambiente{dir.path(), std::nullopt, &relogio};
};

#ifdef Q_OS_UNIX
// Everything in a folder as it is on disk, without following links: kind,
// link target, permissions and bytes.
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    // Keyed by file name; QMap keeps the keys sorted, so two snapshots compare entry by entry.
    QMap<QString, QByteArray> entradas;
    // Hidden and System are both needed so dot files, broken links, FIFOs and sockets are listed
    // as well.
    const QFileInfoList lista = QDir(pasta).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : lista) {
        QByteArray& e = entradas[info.fileName()];
        // Links are checked first and recorded by their target, so a broken or cyclic link is
        // recorded rather than followed.
        if (info.isSymLink()) {
            e = "ligação para " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            e = "pasta com " +
                QDir(info.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',').toUtf8();
        } else if (info.isFile()) {
            // Permissions are written in hex next to the bytes, so a change in a file's read-only
            // state shows as a difference too.
            e = "ficheiro " + QByteArray::number(int(info.permissions()), 16) + ": " +
                lerFicheiro(info.filePath());
        } else {
            // Anything that is not a link, folder or file is recorded without reading its bytes.
            e = "especial";
        }
    }
    return entradas;
}

// Each target is refused before any database is read (else the message
// would say the run stopped at EMPA), with exit status 3, and everything in
// both folders stays as it was, byte for byte. A device node cannot be made
// without privileges: it takes the same "not a regular file" way as the FIFO
// and the socket.
TEST_F(DestinoDeclaracaoTeste, SoUmaDeclaracaoESubstituida)
{
    struct Caso {
        const char* nome;
        std::function<QString()> prepara;  // makes the target, returns the path given
        QString razao;
    };
    const Caso casos[] = {
        {"pasta",
         [&] {
             // The inner folder keeps the target folder non-empty, so the snapshot would show it
             // being removed.
             QDir().mkpath(saida("m10.txt/dentro"));
             return saida("m10.txt");
         },
         "o caminho indicado é uma pasta."},
        {"FIFO",
         [&] {
             ::mkfifo(QFile::encodeName(saida("m10.txt")).constData(), 0600);
             return saida("m10.txt");
         },
         "o caminho indicado é um pipe com nome (FIFO), não um ficheiro de declaração."},
        {"socket",
         [&] {
             // bind leaves a socket node at the path; closing the descriptor does not remove it,
             // so the target stays a socket.
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un endereco{};
             endereco.sun_family = AF_UNIX;
             // The address was zero-initialised and one byte is held back, so sun_path always ends
             // in a zero byte.
             std::strncpy(endereco.sun_path, QFile::encodeName(saida("m10.txt")).constData(),
                          sizeof endereco.sun_path - 1);
             ::bind(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
             ::close(s);
             return saida("m10.txt");
         },
         "o caminho indicado é um socket, não um ficheiro de declaração."},
        {"ligação quebrada",
         [&] {
             // The link points at a file that does not exist.
             QFile::link(saida("nada.txt"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o caminho indicado é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)."},
        {"ligações em ciclo",
         [&] {
             // a.txt and b.txt point at each other, so resolving either never reaches a file.
             QFile::link(saida("b.txt"), saida("a.txt"));
             QFile::link(saida("a.txt"), saida("b.txt"));
             return saida("a.txt");
         },
         "o caminho indicado é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)."},
        {"base de dados do próprio servidor", [&] { return servidor("EMPA.db"); },
         "o ficheiro é a base de dados EMPA do servidor, não uma declaração."},
        {"ligação para ela, noutra pasta",
         [&] {
             // The link lives outside the server folder, so it is refused by where it leads, and
             // the message still names EMPA.
             QFile::link(servidor("EMPA.db"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o ficheiro é a base de dados EMPA do servidor, não uma declaração."},
        {"base de dados vazia do servidor", [&] { return servidor("VAZIA.db"); },
         "o ficheiro é a base de dados VAZIA do servidor, não uma declaração."},
        {"base de dados de outro servidor, com outro nome",
         [&] {
             // The copy has a database's bytes but is not in the server folder, so it is refused
             // by its contents and no database name is given.
             QFile::copy(servidor("EMPA.db"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o ficheiro existente é uma base de dados, não uma declaração."},
        {"declaração só de leitura",
         [&] {
             cria(saida("m10.txt"), "declaração de outro ano\r\n");
             QFile::setPermissions(saida("m10.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             return saida("m10.txt");
         },
         "o ficheiro existente é só de leitura."},
        {"pasta que não existe", [&] { return saida("nao/m10.txt"); },
         QStringLiteral("a pasta \"%1\" não existe.").arg(saida("nao"))},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The output folder is rebuilt for every case, so no target left by an earlier case is
        // seen by a later one.
        QDir(saida("")).removeRecursively();
        QDir().mkpath(saida(""));
        const QString alvo = caso.prepara();
        // Snapshots are taken after the target is made, so they show only what the run itself
        // changed.
        const QMap<QString, QByteArray> antesSaida = retrato(saida(""));
        const QMap<QString, QByteArray> antesServidor = retrato(servidor());

        const ExecucaoCli r = executarCli(argumentos(alvo), ambiente);

        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_EQ(r.erros,
                  QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2\nNenhum ficheiro foi "
                                 "gravado.\n")
                      .arg(alvo, caso.razao));
        // A refused target prints nothing on standard output.
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_EQ(retrato(saida("")), antesSaida);
        EXPECT_EQ(retrato(servidor()), antesServidor);
    }
}
#endif

// The first run holds its file from before it reads EMPA (held here, so it
// waits) until it ends. A second run is refused at once; a run that dies
// leaves its lock file behind, and the next run takes it over.
TEST_F(DestinoDeclaracaoTeste, DuasExecucoesNoMesmoFicheiroEUmaQueMorre)
{
    // The first run must be a separate process so it can be killed while it holds its file.
    ASSERT_TRUE(QFileInfo::exists(caminhoPrograma("modelo10-cli")));
    const QString alvo = saida("m10.txt");
    const QString trinco = alvo + ".lock";
    cria(alvo, "declaração anterior\r\n");

    const QString ligacao = QStringLiteral("bloqueio");
    {
        // A named connection of the test's own; BEGIN EXCLUSIVE keeps EMPA from being read, so the
        // first run stops there after taking its lock.
        QSqlDatabase bloqueio = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), ligacao);
        bloqueio.setDatabaseName(servidor("EMPA.db"));
        ASSERT_TRUE(bloqueio.open());
        ASSERT_TRUE(QSqlQuery(bloqueio).exec(QStringLiteral("BEGIN EXCLUSIVE")));

        QProcess primeira;
        primeira.start(caminhoPrograma("modelo10-cli"), argumentos(alvo));
        // Waits at most 200 × 25 ms, five seconds, for the first run's lock file to appear.
        for (int i = 0; i < 200 && !QFile::exists(trinco); ++i) QThread::msleep(25);
        ASSERT_TRUE(QFile::exists(trinco)) << primeira.readAllStandardError().toStdString();

        // Run in this process while the first still holds the lock, so it meets a lock that is
        // alive.
        const ExecucaoCli segunda = executarCli(argumentos(alvo), ambiente);
        EXPECT_EQ(segunda.estado, SaidaFalha);
        EXPECT_EQ(
            segunda.erros,
            QStringLiteral("Não foi possível gravar o ficheiro \"%1\": está a ser gravado por outra execução "
                           "do Modelo 10. Tente de novo quando ela terminar.\nNenhum ficheiro foi gravado.\n")
                .arg(QDir::toNativeSeparators(alvo)));
        EXPECT_EQ(lerFicheiro(alvo), "declaração anterior\r\n");

        primeira.kill();  // as a crash: nothing is released
        primeira.waitForFinished();
        // A killed run releases nothing, so its lock file is left behind.
        EXPECT_TRUE(QFile::exists(trinco));
        // Ending the transaction frees EMPA for the run after this one.
        QSqlQuery(bloqueio).exec(QStringLiteral("ROLLBACK"));
        bloqueio.close();
    }
    // Only after the block's QSqlDatabase is gone can the connection be removed without it still
    // being in use.
    QSqlDatabase::removeDatabase(ligacao);

    // This run finds the dead run's lock file and takes it over instead of being refused.
    const ExecucaoCli depois = executarCli(argumentos(alvo), ambiente);
    EXPECT_EQ(depois.estado, SaidaEscrito) << depois.erros.toStdString();
    // The previous declaration has been replaced by a newly written one.
    EXPECT_TRUE(lerFicheiro(alvo).startsWith("001ASCII12"));
    // Hidden entries are listed too, so a lock file or temporary file left over would show up
    // here.
    EXPECT_EQ(QDir(saida("")).entryList(QDir::Files | QDir::Hidden), QStringList{"m10.txt"});
}

}  // namespace
}  // namespace m10::teste
