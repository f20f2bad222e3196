/*
 * Checks that GravadorFicheiroAtomico replaces a file's content whole or not at all, and that its
 * reservations keep other runs out. Each test gets a fresh temporary folder and a writer built
 * with an empty argument, then writes or reserves a path and compares the file's bytes, its
 * permissions or access list, the exact Portuguese message, and the folder's entries. Listing the
 * folder after success and after failure shows that only the target is left beside it. A
 * reservation puts a ".lock" file beside the target, which a second writer cannot take until the
 * holder resets it; the holder itself still writes as usual.
 */
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/sistema/ErroSistema.h"
#include "support/AcessoWindows.h"
#include "support/DeclaracaoAnterior.h"
#include "support/FicheirosTeste.h"
#include "support/LimiteTamanhoFicheiro.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

using namespace m10;
using m10::teste::declaracaoAnterior;
using teste::cria;
using teste::entradas;

namespace {

// Returns the file's bytes, or a marker text when it cannot be opened, so a missing file never
// matches an expected empty content.
QByteArray conteudoDe(const QString& caminho)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly)) return "<sem ficheiro>";
    return ficheiro.readAll();
}

// Every path in these tests lies in the temporary folder, which is removed with the fixture; SetUp
// stops the test if the folder could not be made.
class GravadorFicheiroAtomicoTeste : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta.isValid()); }

    QTemporaryDir pasta;
    GravadorFicheiroAtomico gravador{{}};
};

}  // namespace

TEST_F(GravadorFicheiroAtomicoTeste, CriaOFicheiroSemDeixarTemporarios)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    // 10 bytes of "001ASCII12", then CR LF, 0x80 0xFF and CR LF again, give the 16 bytes. The
    // explicit length covers the whole literal, and the content must come back byte for byte, with
    // no line-end translation.
    const QByteArray conteudo("001ASCII12\r\n\x80\xFF\r\n", 16);

    const Estado estado = gravador.gravar(caminho, conteudo);

    ASSERT_TRUE(estado.ok()) << estado.falha().descricao.toStdString();
    EXPECT_EQ(conteudoDe(caminho), conteudo);
    // Only the target is in the folder, so nothing used on the way was left beside it.
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt")});
    // Readable and writable by its owner at least: it is a normal document.
    const QFileDevice::Permissions permissoes = QFile::permissions(caminho);
    EXPECT_TRUE(permissoes.testFlag(QFileDevice::ReadOwner));
    EXPECT_TRUE(permissoes.testFlag(QFileDevice::WriteOwner));
}

TEST_F(GravadorFicheiroAtomicoTeste, SubstituiUmFicheiroMaiorSemAcrescentar)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    // The old file is over 10000 bytes longer than the new content, so any old tail left after the
    // write would show in the comparison below.
    cria(caminho, declaracaoAnterior() + QByteArray(10000, 'x'));
#ifdef Q_OS_WIN
    // Windows keeps them in the file's access list.
    ASSERT_TRUE(teste::reduzirAoUtilizador(caminho));
    const teste::AcessoFicheiro restrito = teste::lerAcesso(caminho);
    ASSERT_TRUE(restrito.erro.isEmpty()) << restrito.erro.toStdString();
#else
    // Owner read and write plus group read: after the write, these exact flags must still be on
    // the replaced file.
    const QFileDevice::Permissions restritas =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup;
    ASSERT_TRUE(QFile::setPermissions(caminho, restritas));
#endif

    ASSERT_TRUE(gravador.gravar(caminho, declaracaoAnterior()).ok());
    EXPECT_EQ(conteudoDe(caminho), declaracaoAnterior());
    // The replacement keeps the permissions the office gave the old file.
#ifdef Q_OS_WIN
    const teste::AcessoFicheiro depois = teste::lerAcesso(caminho);
    EXPECT_EQ(depois.entradas, restrito.entradas);
    EXPECT_EQ(depois.protegido, restrito.protegido);
#else
    // The User flags describe whoever runs the test, so they are masked out before comparing.
    EXPECT_EQ(QFile::permissions(caminho) &
                  ~(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser),
              restritas);
#endif
    // Empty content also replaces the file: it ends with zero length, which conteudoDe tells apart
    // from a missing file.
    ASSERT_TRUE(gravador.gravar(caminho, QByteArray()).ok());
    EXPECT_EQ(conteudoDe(caminho), QByteArray());
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt")});
}

TEST_F(GravadorFicheiroAtomicoTeste, FicheiroSoDeLeituraERecusadoEFicaComoEstava)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    cria(caminho, declaracaoAnterior());
    // Read-only for owner, user, group and others.
    const QFileDevice::Permissions soLeitura =
        QFileDevice::ReadOwner | QFileDevice::ReadUser | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    ASSERT_TRUE(QFile::setPermissions(caminho, soLeitura));

    const Estado estado = gravador.gravar(caminho, "novo\r\n");

    ASSERT_FALSE(estado.ok());
    EXPECT_EQ(
        estado.falha().descricao,
        QStringLiteral("Não foi possível gravar o ficheiro \"%1\": o ficheiro existente é só de leitura.")
            .arg(QDir::toNativeSeparators(caminho)));
    // The refused write leaves both the old content and the read-only flags as they were.
    EXPECT_EQ(conteudoDe(caminho), declaracaoAnterior());
    // The "User" flags describe whoever runs the test (everything, for root).
    const QFileDevice::Permissions utilizador =
        QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser;
    EXPECT_EQ(QFile::permissions(caminho) & ~utilizador, soLeitura & ~utilizador);
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt")});
}

TEST_F(GravadorFicheiroAtomicoTeste, PastaInexistenteFalhaSemCriarNada)
{
    // Two levels are missing. The message names the file's own folder, and nothing is created on
    // the way, not even the first level.
    const QString semPasta = pasta.filePath(QStringLiteral("nao/existe"));
    const QString caminho = semPasta + QStringLiteral("/m10.txt");

    const Estado estado = gravador.gravar(caminho, "novo\r\n");

    ASSERT_FALSE(estado.ok());
    EXPECT_EQ(estado.falha().descricao,
              QStringLiteral("Não foi possível gravar o ficheiro \"%1\": a pasta \"%2\" não existe.")
                  .arg(QDir::toNativeSeparators(caminho), QDir::toNativeSeparators(semPasta)));
    EXPECT_FALSE(QFile::exists(caminho));
    EXPECT_TRUE(entradas(pasta).isEmpty());
}

TEST_F(GravadorFicheiroAtomicoTeste, CaminhoQueNaoServeEFalhaComOMotivo)
{
    // A folder whose name looks like a file's is refused, and it is still a folder afterwards.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("pasta.txt")));
    const Estado pastaComoFicheiro = gravador.gravar(pasta.filePath(QStringLiteral("pasta.txt")), "x");
    ASSERT_FALSE(pastaComoFicheiro.ok());
    EXPECT_TRUE(
        pastaComoFicheiro.falha().descricao.endsWith(QStringLiteral(": o caminho indicado é uma pasta.")));
    EXPECT_TRUE(QFileInfo(pasta.filePath(QStringLiteral("pasta.txt"))).isDir());

    // A file where a folder should be: the system's own reason follows the path.
    cria(pasta.filePath(QStringLiteral("ficheiro")), "f");
    const QString dentroDeFicheiro = pasta.filePath(QStringLiteral("ficheiro/m10.txt"));
    const Estado estado = gravador.gravar(dentroDeFicheiro, "x");
    ASSERT_FALSE(estado.ok());
    EXPECT_TRUE(
        estado.falha().descricao.startsWith(QStringLiteral("Não foi possível gravar o ficheiro \"%1\": ")
                                                .arg(QDir::toNativeSeparators(dentroDeFicheiro))))
        << estado.falha().descricao.toStdString();
    // The file standing where a folder was expected keeps its one byte.
    EXPECT_EQ(conteudoDe(pasta.filePath(QStringLiteral("ficheiro"))), "f");

    // An empty path gets its own message, with no path in it.
    const Estado vazio = gravador.gravar(QString(), "x");
    ASSERT_FALSE(vazio.ok());
    EXPECT_EQ(vazio.falha().descricao, QStringLiteral("Não foi indicado o ficheiro a gravar."));
}

#ifdef Q_OS_UNIX
TEST_F(GravadorFicheiroAtomicoTeste, LigacaoSimbolicaEEscritaAtravesEContinuaLigacao)
{
    // The target is a symbolic link into a subfolder. The write must reach the real file through
    // it, keep the link pointing there, and leave no other file, hidden ones included, in the
    // subfolder.
    ASSERT_TRUE(QDir(pasta.path()).mkdir(QStringLiteral("arquivo")));
    const QString real = pasta.filePath(QStringLiteral("arquivo/m10.txt"));
    const QString ligacao = pasta.filePath(QStringLiteral("m10.txt"));
    cria(real, declaracaoAnterior());
    ASSERT_TRUE(QFile::link(real, ligacao));

    const Estado estado = gravador.gravar(ligacao, "novo\r\n");

    ASSERT_TRUE(estado.ok()) << estado.falha().descricao.toStdString();
    EXPECT_TRUE(QFileInfo(ligacao).isSymLink());
    EXPECT_EQ(QFileInfo(ligacao).symLinkTarget(), real);
    EXPECT_EQ(conteudoDe(real), "novo\r\n");
    EXPECT_EQ(QDir(pasta.filePath(QStringLiteral("arquivo"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("m10.txt")});
}

// Small enough that Qt would hold it in its buffer, where a failed write at
// commit used to go unnoticed and a truncated file replaced the old one.
TEST_F(GravadorFicheiroAtomicoTeste, EscritaQueFalhaDizPorqueEmPortuguesEDeixaOAntigo)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    cria(caminho, declaracaoAnterior());

    // The size limit is held only inside the block around the write, so creating and reading the
    // file are not affected. 500 bytes against a limit of 100 makes the write fail.
    Estado estado;
    {
        const teste::LimiteTamanhoFicheiro limite(100);
        estado = gravador.gravar(caminho, QByteArray(500, 'x'));
    }

    ASSERT_FALSE(estado.ok());
    // The path is used without toNativeSeparators here: this test is built only on Unix, where
    // they are the same.
    EXPECT_EQ(estado.falha().descricao,
              QStringLiteral("Não foi possível gravar o ficheiro \"%1\": o ficheiro excede o tamanho máximo "
                             "que o sistema permite.")
                  .arg(caminho));
    EXPECT_EQ(conteudoDe(caminho), declaracaoAnterior());
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt")});
}

TEST(ErroSistema, RazoesEmPortuguesNuncaOTextoDoSistema)
{
    const std::pair<int, const char*> casos[] = {
        {ENOSPC, "não há espaço no disco."},
        {EDQUOT, "a quota de disco do utilizador está esgotada."},
        {EROFS, "o disco ou a pasta só permite leitura."},
        {EACCES, "não tem permissão para escrever nessa pasta ou nesse ficheiro."},
        {0, "o sistema não indicou o motivo."},
        {4242, "o sistema deu o erro n.º 4242."},
    };
    // Each errno code maps to a fixed Portuguese sentence. 0 still gets a sentence, and an
    // unlisted code such as 4242 gets one carrying its number.
    for (const auto& [codigo, razao] : casos) EXPECT_EQ(razaoErroSistema(codigo), QString::fromUtf8(razao));
}
#endif

TEST_F(GravadorFicheiroAtomicoTeste, ReservaRecusaOutraExecucaoAteSerLibertada)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    // While the handle returned by reservar lives, a ".lock" file sits beside the target.
    auto primeira = gravador.reservar(caminho);
    ASSERT_TRUE(primeira.ok()) << primeira.falha().descricao.toStdString();
    EXPECT_TRUE(QFile::exists(caminho + QStringLiteral(".lock")));

    // A second writer stands for another run of the program on the same path.
    GravadorFicheiroAtomico outro({});
    const auto segunda = outro.reservar(caminho);
    ASSERT_FALSE(segunda.ok());
    EXPECT_EQ(segunda.falha().descricao,
              QStringLiteral("Não foi possível gravar o ficheiro \"%1\": está a ser gravado por outra "
                             "execução do Modelo 10. Tente de novo quando ela terminar.")
                  .arg(QDir::toNativeSeparators(caminho)));
    // The run that holds it writes as usual.
    ASSERT_TRUE(gravador.gravar(caminho, declaracaoAnterior()).ok());

    // Resetting the held reservation removes the lock file, which leaves only the target written
    // above, and lets the other writer reserve.
    primeira->reset();
    EXPECT_EQ(entradas(pasta), QStringList{QStringLiteral("m10.txt")});
    EXPECT_TRUE(outro.reservar(caminho).ok());
}

// Letting go removes the lock file only while its name still leads to the
// file held: what someone has put at the name meanwhile stays.
TEST_F(GravadorFicheiroAtomicoTeste, LibertarNaoApagaOQueJaNaoENosso)
{
    const QString caminho = pasta.filePath(QStringLiteral("m10.txt"));
    const QString trinco = caminho + QStringLiteral(".lock");
    auto reserva = gravador.reservar(caminho);
    ASSERT_TRUE(reserva.ok()) << reserva.falha().descricao.toStdString();
    // The held lock file is moved aside and another file is put at its name, so the name no longer
    // leads to what the reservation holds.
    ASSERT_TRUE(QFile::rename(trinco, pasta.filePath(QStringLiteral("posto de lado"))));
    cria(trinco, "de outra pessoa");

    reserva->reset();

    // After release, the file found at the lock's name is still the one put there by someone else.
    EXPECT_EQ(conteudoDe(trinco), "de outra pessoa");
}
