// Only a declaration is ever replaced, and only by one run at a time: what
// the command line does with a target that is anything else.

#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/FicheirosTeste.h"
#include "support/Programas.h"
#include "support/ServidorTeste.h"
#include "support/TextoPrograma.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#endif

namespace m10::teste {
namespace {

class DestinoGravacaoTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("servidor"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("saida"));
        ASSERT_TRUE(criarBasePagamentos(servidor("EMPA.db"),
                                        umFuncionario("1", "100000001", {{2024, "001", "1000.00"}}))
                        .ok());
        cria(servidor("VAZIA.db"), {});  // listed by the server, though nothing in it yet
    }

    QString servidor(const QString& nome = {}) const { return dir.filePath("servidor/" + nome); }
    QString saida(const QString& nome) const { return dir.filePath("saida/" + nome); }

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
    AmbienteCli ambiente{dir.path(), std::nullopt, &relogio};
};

#ifdef Q_OS_UNIX
// Everything in a folder as it is on disk, without following links: kind,
// link target, permissions and bytes.
QMap<QString, QByteArray> retrato(const QString& pasta)
{
    QMap<QString, QByteArray> entradas;
    const QFileInfoList lista = QDir(pasta).entryInfoList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : lista) {
        QByteArray& e = entradas[info.fileName()];
        if (info.isSymLink()) {
            e = "ligação para " + info.symLinkTarget().toUtf8();
        } else if (info.isDir()) {
            e = "pasta com " +
                QDir(info.filePath()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(',').toUtf8();
        } else if (info.isFile()) {
            e = "ficheiro " + QByteArray::number(int(info.permissions()), 16) + ": " +
                lerFicheiro(info.filePath());
        } else {
            e = "especial";
        }
    }
    return entradas;
}

// Each target, and each thing found at the lock file's name, is refused
// before any database is read (else the message would say the run stopped at
// EMPA), with exit status 3, and everything in both folders stays as it was,
// byte for byte. A device node cannot be made without privileges: it takes
// the same "not a regular file" way as the FIFO and the socket.
TEST_F(DestinoGravacaoTeste, SoUmaDeclaracaoESubstituida)
{
    const auto naoENosso = [&](const QString& nome, const QString& oQueE) {
        return QStringLiteral(
                   "já existe \"%1\" e não é um bloqueio do Modelo 10 (é %2): ficou como estava. "
                   "Mude-lhe o nome ou grave a declaração noutro ficheiro.")
            .arg(saida(nome), oQueE);
    };
    struct Caso {
        const char* nome;
        std::function<QString()> prepara;  // makes the target, returns the path given
        QString razao;
    };
    const Caso casos[] = {
        {"pasta",
         [&] {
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
             const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un endereco{};
             endereco.sun_family = AF_UNIX;
             std::strncpy(endereco.sun_path, QFile::encodeName(saida("m10.txt")).constData(),
                          sizeof endereco.sun_path - 1);
             ::bind(s, reinterpret_cast<const sockaddr*>(&endereco), sizeof endereco);
             ::close(s);
             return saida("m10.txt");
         },
         "o caminho indicado é um socket, não um ficheiro de declaração."},
        {"ligação quebrada",
         [&] {
             QFile::link(saida("nada.txt"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o caminho indicado é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)."},
        {"ligações em ciclo",
         [&] {
             QFile::link(saida("b.txt"), saida("a.txt"));
             QFile::link(saida("a.txt"), saida("b.txt"));
             return saida("a.txt");
         },
         "o caminho indicado é uma ligação simbólica que não leva a nenhum ficheiro (quebrada ou em ciclo)."},
        {"base de dados do próprio servidor", [&] { return servidor("EMPA.db"); },
         "o ficheiro é a base de dados EMPA do servidor, não uma declaração."},
        {"ligação para ela, noutra pasta",
         [&] {
             QFile::link(servidor("EMPA.db"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o ficheiro é a base de dados EMPA do servidor, não uma declaração."},
        {"base de dados vazia do servidor", [&] { return servidor("VAZIA.db"); },
         "o ficheiro é a base de dados VAZIA do servidor, não uma declaração."},
        {"base de dados de outro servidor, com outro nome",
         [&] {
             QFile::copy(servidor("EMPA.db"), saida("m10.txt"));
             return saida("m10.txt");
         },
         "o ficheiro existente é uma base de dados, não uma declaração."},
        {"declaração só de leitura",
         [&] {
             cria(saida("m10.txt"), declaracaoAnterior());
             QFile::setPermissions(saida("m10.txt"), QFileDevice::ReadOwner | QFileDevice::ReadGroup);
             return saida("m10.txt");
         },
         "o ficheiro existente é só de leitura."},
        {"pasta que não existe", [&] { return saida("nao/m10.txt"); },
         QStringLiteral("a pasta \"%1\" não existe.").arg(saida("nao"))},
        // A file is replaced only when it already begins as a declaration.
        {"texto",
         [&] {
             cria(saida("notas.txt"), "Telefonar ao contabilista\r\n\tàs 10h\r\n");
             return saida("notas.txt");
         },
         "o ficheiro existente é um ficheiro de texto, não uma declaração."},
        {"relatório em PDF",
         [&] {
             cria(saida("m10.txt"), "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n1 0 obj\n");
             return saida("m10.txt");
         },
         "o ficheiro existente é um documento PDF, não uma declaração."},
        {"folha de cálculo",
         [&] {
             cria(saida("m10.txt"), QByteArray("PK\x03\x04\x14\0\x06\0", 8) + "[Content_Types].xml" +
                                        QByteArray(30, '\0') + "xl/workbook.xml");
             return saida("m10.txt");
         },
         "o ficheiro existente é uma folha de cálculo, não uma declaração."},
        {"binário",
         [&] {
             cria(saida("m10.txt"), QByteArray("\x01\x02\x00\xFF", 4));
             return saida("m10.txt");
         },
         "o ficheiro existente é um ficheiro binário, não uma declaração."},
        {"declaração a que falta a data",
         [&] {
             cria(saida("m10.txt"), "001ASCII12 esboço\r\n");
             return saida("m10.txt");
         },
         "o ficheiro existente é um ficheiro de texto, não uma declaração."},
        // The lock file's name is the user's: whatever is there is left alone.
        {"FICHEIRO.lock do utilizador",
         [&] {
             cria(saida("m10.txt.lock"), "lista de fechaduras a trocar\r\n");
             return saida("m10.txt");
         },
         naoENosso("m10.txt.lock", "um ficheiro de texto")},
        {"FICHEIRO.lock vazio",
         [&] {
             cria(saida("m10.txt.lock"), {});
             cria(saida("m10.txt"), declaracaoAnterior());
             return saida("m10.txt");
         },
         naoENosso("m10.txt.lock", "um ficheiro vazio")},
        {"FICHEIRO.lock pasta",
         [&] {
             QDir().mkpath(saida("m10.txt.lock/dentro"));
             return saida("m10.txt");
         },
         naoENosso("m10.txt.lock", "uma pasta")},
        {"FICHEIRO.lock ligação para um ficheiro do utilizador",
         [&] {
             cria(saida("notas.txt"), "notas\r\n");
             QFile::link(saida("notas.txt"), saida("m10.txt.lock"));
             return saida("m10.txt");
         },
         naoENosso("m10.txt.lock", "uma ligação simbólica")},
        {"FICHEIRO.lock ligação quebrada",
         [&] {
             QFile::link(saida("nada"), saida("m10.txt.lock"));
             return saida("m10.txt");
         },
         naoENosso("m10.txt.lock", "uma ligação simbólica")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(saida("")).removeRecursively();
        QDir().mkpath(saida(""));
        const QString alvo = caso.prepara();
        const QMap<QString, QByteArray> antesSaida = retrato(saida(""));
        const QMap<QString, QByteArray> antesServidor = retrato(servidor());

        const ExecucaoCli r = executarCli(argumentos(alvo), ambiente);

        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_EQ(r.erros,
                  QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2\nNenhum ficheiro foi "
                                 "gravado.\n")
                      .arg(alvo, caso.razao));
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_EQ(retrato(saida("")), antesSaida);
        EXPECT_EQ(retrato(servidor()), antesServidor);
    }
}
#endif

#ifdef Q_OS_WIN
// What Windows refuses is said as it is, before any database is read, and
// nothing is written beside the target (not even the lock).
void recusadoAntesDeLer(const QString& alvo, const QStringList& argumentos, const AmbienteCli& ambiente,
                        const QString& razao)
{
    const ExecucaoCli r = executarCli(argumentos, ambiente);
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_EQ(r.erros, QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2\nNenhum ficheiro foi "
                                      "gravado.\n")
                           .arg(QDir::toNativeSeparators(alvo), razao));
}

// A name Windows gives a device (any case, any extension) is no file to
// write: said so, rather than a system error number or "não existe".
TEST_F(DestinoGravacaoTeste, NomeReservadoPeloWindows)
{
    const struct {
        const char* nome;
        const char* dispositivo;
    } casos[] = {{"nul.txt", "NUL"}, {"NUL", "NUL"},       {"Con.Txt", "CON"},  {"prn.txt", "PRN"},
                 {"aux", "AUX"},     {"com1.txt", "COM1"}, {"LPT9.txt", "LPT9"}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString alvo = saida(QString::fromLatin1(caso.nome));
        recusadoAntesDeLer(alvo, argumentos(alvo), ambiente,
                           QStringLiteral("o Windows reserva o nome \"%1\" para o dispositivo %2. Escolha "
                                          "outro nome.")
                               .arg(QString::fromLatin1(caso.nome), QString::fromLatin1(caso.dispositivo)));
        EXPECT_EQ(QDir(saida("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{});
    }
}

// A declaration another program keeps open, not letting it be replaced (as
// a spreadsheet does with the file it shows, whatever it lets others do
// with it), is refused for that reason before any database is read, rather
// than for a permission after every one was; once closed, it is replaced.
TEST_F(DestinoGravacaoTeste, DeclaracaoAbertaNoutroPrograma)
{
    const QString alvo = saida("m10.txt");
    cria(alvo, declaracaoAnterior());
    const QString nativo = QDir::toNativeSeparators(alvo);
    const struct {
        const char* nome;
        DWORD partilha;
    } casos[] = {{"sem partilha", 0},
                 {"partilhado para ler", FILE_SHARE_READ},
                 {"partilhado para ler e escrever", FILE_SHARE_READ | FILE_SHARE_WRITE}};
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const HANDLE aberto =
            CreateFileW(reinterpret_cast<const wchar_t*>(nativo.utf16()), GENERIC_READ | GENERIC_WRITE,
                        caso.partilha, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        ASSERT_NE(aberto, INVALID_HANDLE_VALUE) << GetLastError();
        recusadoAntesDeLer(alvo, argumentos(alvo), ambiente,
                           "o ficheiro está aberto noutro programa, que não deixa substituí-lo. Feche-o e "
                           "tente de novo.");
        CloseHandle(aberto);
        EXPECT_EQ(lerFicheiro(alvo), declaracaoAnterior());
        EXPECT_EQ(QDir(saida("")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                  QStringList{"m10.txt"});
    }
    const ExecucaoCli fechado = executarCli(argumentos(alvo), ambiente);
    EXPECT_EQ(fechado.estado, SaidaEscrito) << fechado.erros.toStdString();
    EXPECT_NE(lerFicheiro(alvo), declaracaoAnterior());
}
#endif

// Runs started together on one file: exactly one goes on, the others are
// refused at once. The one that gets the lock is held on a server that stops
// answering (for as long as the test takes, however loaded the machine). Its
// lock is not taken however old its file looks; once it is killed, the
// system lets its lock go, and the next run takes the file it left over.
TEST_F(DestinoGravacaoTeste, DuasExecucoesNuncaGravamOMesmoFicheiro)
{
    ASSERT_TRUE(QFileInfo::exists(caminhoPrograma("modelo10-cli")));
    const QString alvo = saida("m10.txt");
    const QString trinco = alvo + ".lock";
    cria(alvo, declaracaoAnterior());
    const QString ocupado =
        QStringLiteral(
            "Não foi possível gravar o ficheiro \"%1\": está a ser gravado por outra execução do "
            "Modelo 10. Tente de novo quando ela terminar.\nNenhum ficheiro foi gravado.\n")
            .arg(QDir::toNativeSeparators(alvo));

    QString erro;
    const auto calado = ServidorTds::iniciar(servidor(), "gabinete", "segredo", &erro, "127.0.0.1",
                                             {"--silencio-em", "from MOV where"});
    ASSERT_TRUE(calado) << erro.toStdString();
    QStringList noServidorCalado = argumentos(alvo);
    noServidorCalado[1] = calado->nomeServidor();
    noServidorCalado += {"--utilizador", "gabinete", "--tempo-limite", "3600"};
    QProcessEnvironment comPassword = QProcessEnvironment::systemEnvironment();
    comPassword.insert("MODELO10_PASSWORD", "segredo");

    std::array<QProcess, 3> execucoes;
    for (QProcess& execucao : execucoes) {
        execucao.setProcessEnvironment(comPassword);
        execucao.start(caminhoPrograma("modelo10-cli"), noServidorCalado);
    }
    const auto terminadas = [&] {
        return std::count_if(execucoes.begin(), execucoes.end(),
                             [](const QProcess& e) { return e.state() == QProcess::NotRunning; });
    };
    // The refused ones end at once, the other never does on its own.
    QElapsedTimer espera;
    espera.start();
    while (terminadas() < 2 && espera.elapsed() < 300000) {
        for (QProcess& execucao : execucoes) execucao.waitForFinished(20);
    }
    QProcess* primeira = nullptr;
    for (QProcess& execucao : execucoes) {
        if (execucao.state() == QProcess::NotRunning) {
            EXPECT_EQ(execucao.exitCode(), SaidaFalha);
            EXPECT_EQ(textoPrograma(execucao.readAllStandardError()), ocupado);
        } else {
            EXPECT_EQ(primeira, nullptr) << "two runs hold the same file";
            primeira = &execucao;
        }
    }
    ASSERT_NE(primeira, nullptr);
    ASSERT_TRUE(QFile::exists(trinco));

    // As a run on another computer, on a slow server, leaves it: its owner
    // cannot be seen from here, and it has been untouched for an hour.
    QByteArray doPrimeiro = lerFicheiro(trinco);
    ASSERT_TRUE(doPrimeiro.contains("\ncomputador=")) << doPrimeiro.toStdString();
    doPrimeiro.replace("\ncomputador=", "\ncomputador=outro-posto-");
    {
        QFile antigo(trinco);
        ASSERT_TRUE(antigo.open(QIODevice::ReadWrite | QIODevice::Truncate));
        ASSERT_EQ(antigo.write(doPrimeiro), doPrimeiro.size());
        ASSERT_TRUE(antigo.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                       QFileDevice::FileModificationTime));
    }
    const ExecucaoCli segunda = executarCli(argumentos(alvo), ambiente);
    EXPECT_EQ(segunda.estado, SaidaFalha);
    EXPECT_EQ(segunda.erros, ocupado);
    EXPECT_EQ(lerFicheiro(trinco), doPrimeiro);
    EXPECT_EQ(lerFicheiro(alvo), declaracaoAnterior());
    // Still held there: what was seen was its lock, not one it had let go.
    EXPECT_EQ(primeira->state(), QProcess::Running);

    primeira->kill();  // as a crash: nothing is released
    primeira->waitForFinished();
    EXPECT_TRUE(QFile::exists(trinco));

    const ExecucaoCli depois = executarCli(argumentos(alvo), ambiente);
    EXPECT_EQ(depois.estado, SaidaEscrito) << depois.erros.toStdString();
    EXPECT_TRUE(lerFicheiro(alvo).startsWith("001ASCII12"));
    EXPECT_EQ(QDir(saida("")).entryList(QDir::Files | QDir::Hidden), QStringList{"m10.txt"});
}

}  // namespace
}  // namespace m10::teste
