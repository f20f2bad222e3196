// The password in the settings file: under the user's own key where the
// system has one (Windows), obfuscated elsewhere.

#include "platform/definicoes/ChaveUtilizador.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/ProtecaoPassword.h"
#include "platform/motores/CodificadorTexto.h"
#include "support/PasswordIlegivel.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#ifdef Q_OS_WIN
#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>
// After wincrypt.h, whose types it uses.
#include <dpapi.h>
#endif

namespace m10 {
namespace {

// What a password is stored as on this system (the protected bytes are the
// system's, never compared).
QStringView marcaDestesistema()
{
    return ChaveUtilizador::existe() ? MarcaChaveUtilizador : QStringView(u"m10:");
}

// A stored value with one of its protected bytes changed.
QString trocarByte(const QString& guardada, qsizetype posicao)
{
    QByteArray bytes = QByteArray::fromBase64(guardada.mid(MarcaChaveUtilizador.size()).toLatin1());
    bytes[posicao] = static_cast<char>(bytes[posicao] ^ 0x5A);
    return MarcaChaveUtilizador.toString() + QString::fromLatin1(bytes.toBase64());
}

TEST(ProtecaoPassword, VoltaComoFoiDada)
{
    EXPECT_EQ(*ProtecaoPassword::Proteger(QString()), QString());
    for (const QString& password : {QStringLiteral("p;a=s}s"), QStringLiteral(" espaços "),
                                    QStringLiteral("çãé € 漢字 😀"), QStringLiteral("x").repeated(128),
                                    QStringLiteral("m10:não é guardada"), QStringLiteral("dpapi:nem esta")}) {
        SCOPED_TRACE(password.toStdString());
        const Resultado<QString> guardada = ProtecaoPassword::Proteger(password);
        ASSERT_TRUE(guardada.ok()) << guardada.falha().descricao.toStdString();
        EXPECT_TRUE(guardada->startsWith(marcaDestesistema())) << guardada->toStdString();
        EXPECT_FALSE(guardada->contains(password));
        const Resultado<QString> aberta = ProtecaoPassword::Abrir(*guardada);
        ASSERT_TRUE(aberta.ok()) << aberta.falha().descricao.toStdString();
        EXPECT_EQ(*aberta, password);
    }
    EXPECT_EQ(*ProtecaoPassword::Abrir(QString()), QString());
}

// A value under the key that cannot be opened (damaged, or another user's or
// computer's) is a failure of its own cause, never an empty password; a value
// that was never stored is CodificadorTexto's failure, as before.
TEST(ProtecaoPassword, ValorQueNaoAbreEUmaFalhaDaSuaCausa)
{
    QStringList recusadas = {teste::passwordIlegivel(), QStringLiteral("dpapi:"), QStringLiteral("dpapi:***"),
                             QStringLiteral("dpapi:çã"),
                             QStringLiteral("dpapi:") + QStringLiteral("A").repeated(7)};
    if (ChaveUtilizador::existe()) {
        // Cut short, and changed near its end (the signature, the cipher's
        // last block): Wine keeps some of the fields before them to itself
        // and ignores a change there, which Windows would not.
        const QString guardada = *ProtecaoPassword::Proteger(QStringLiteral("segredo"));
        const qsizetype tamanho =
            QByteArray::fromBase64(guardada.mid(MarcaChaveUtilizador.size()).toLatin1()).size();
        recusadas << guardada.left(guardada.size() - 8) << trocarByte(guardada, tamanho - 1)
                  << trocarByte(guardada, tamanho - 25);
    }
    for (const QString& guardada : recusadas) {
        SCOPED_TRACE(guardada.toStdString());
        const Resultado<QString> aberta = ProtecaoPassword::Abrir(guardada);
        ASSERT_FALSE(aberta.ok()) << aberta->toStdString();
        EXPECT_EQ(aberta.falha().causa, Causa::PasswordInacessivel);
        EXPECT_EQ(aberta.falha().origem, Origem::Configuracao);
        EXPECT_FALSE(aberta.falha().descricao.isEmpty());
    }
    // Where there is no key of the user's, the message says where it was made.
    if (!ChaveUtilizador::existe()) {
        EXPECT_TRUE(
            ProtecaoPassword::Abrir(teste::passwordIlegivel()).falha().descricao.contains(u"Windows"));
    }
    const Resultado<QString> aMao = ProtecaoPassword::Abrir(QStringLiteral("escrita à mão"));
    ASSERT_FALSE(aMao.ok());
    EXPECT_EQ(aMao.falha().causa, Causa::Outra);
}

#ifdef Q_OS_WIN
// Another program's secret of this same user is not opened as ours: the
// program's own entropy is part of what opens it.
TEST(ProtecaoPassword, SegredoDeOutroProgramaNaoAbre)
{
    QByteArray texto("segredo");
    DATA_BLOB entrada{static_cast<DWORD>(texto.size()), reinterpret_cast<BYTE*>(texto.data())};
    DATA_BLOB saida{};
    ASSERT_TRUE(
        CryptProtectData(&entrada, nullptr, nullptr, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &saida));
    const QByteArray protegido(reinterpret_cast<const char*>(saida.pbData),
                               static_cast<qsizetype>(saida.cbData));
    LocalFree(saida.pbData);
    const Resultado<QString> aberta =
        ProtecaoPassword::Abrir(MarcaChaveUtilizador.toString() + QString::fromLatin1(protegido.toBase64()));
    ASSERT_FALSE(aberta.ok()) << aberta->toStdString();
    EXPECT_EQ(aberta.falha().causa, Causa::PasswordInacessivel);
}
#endif

class DefinicoesComPassword : public testing::Test {
protected:
    void SetUp() override { ficheiro.DefinirFicheiro(caminhoConfiguracao(pasta.path())); }

    QString bruto(const QString& chave) const
    {
        const Resultado<QString> valor = ficheiro.LerValor(QStringLiteral("SQL"), chave);
        return valor ? *valor : QStringLiteral("<ilegível>");
    }

    QTemporaryDir pasta;
    FicheiroConfiguracao ficheiro;
};

// A password stored obfuscated by an earlier version is read as it was, and
// the next write stores it as this system stores passwords; the server and
// the login stay obfuscated.
TEST_F(DefinicoesComPassword, PasswordAntigaEGuardadaComoAsNovas)
{
    ASSERT_TRUE(ficheiro
                    .GravarValores(
                        QStringLiteral("SQL"),
                        {{QStringLiteral("Servidor"), CodificadorTexto::Codificar(QStringLiteral("SRV"))},
                         {QStringLiteral("UserName"), CodificadorTexto::Codificar(QStringLiteral("ana"))},
                         {QStringLiteral("PassWord"), CodificadorTexto::Codificar(QStringLiteral("velha"))}})
                    .ok());
    const Resultado<DefinicoesLigacao> lidas = lerDefinicoesGuardadas(ficheiro);
    ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
    EXPECT_EQ(lidas->password, QStringLiteral("velha"));

    ASSERT_TRUE(guardarDefinicoes(ficheiro, *lidas).ok());
    EXPECT_TRUE(bruto(QStringLiteral("PassWord")).startsWith(marcaDestesistema()));
    EXPECT_TRUE(bruto(QStringLiteral("Servidor")).startsWith(u"m10:"));
    EXPECT_TRUE(bruto(QStringLiteral("UserName")).startsWith(u"m10:"));
    const Resultado<DefinicoesLigacao> relidas = lerDefinicoesGuardadas(ficheiro);
    ASSERT_TRUE(relidas.ok()) << relidas.falha().descricao.toStdString();
    EXPECT_EQ(relidas->servidor, QStringLiteral("SRV"));
    EXPECT_EQ(relidas->utilizador, QStringLiteral("ana"));
    EXPECT_EQ(relidas->password, QStringLiteral("velha"));
}

// A password that cannot be opened here names the file and keeps its cause;
// a password given instead leaves the stored one unread.
TEST_F(DefinicoesComPassword, PasswordQueNaoAbre)
{
    ASSERT_TRUE(
        ficheiro
            .GravarValores(QStringLiteral("SQL"),
                           {{QStringLiteral("Servidor"), CodificadorTexto::Codificar(QStringLiteral("SRV"))},
                            {QStringLiteral("PassWord"), teste::passwordIlegivel()}})
            .ok());
    const Resultado<DefinicoesLigacao> lidas = lerDefinicoesGuardadas(ficheiro);
    ASSERT_FALSE(lidas.ok());
    EXPECT_EQ(lidas.falha().causa, Causa::PasswordInacessivel);
    EXPECT_TRUE(lidas.falha().descricao.startsWith(
        QStringLiteral("A palavra-passe guardada no ficheiro de configuração %1 não pode ser aberta: ")
            .arg(QDir::toNativeSeparators(ficheiro.ficheiro()))))
        << lidas.falha().descricao.toStdString();

    const Resultado<DefinicoesLigacao> comPassword =
        lerDefinicoesGuardadas(ficheiro, std::nullopt, QStringLiteral("dada"));
    ASSERT_TRUE(comPassword.ok()) << comPassword.falha().descricao.toStdString();
    EXPECT_EQ(comPassword->servidor, QStringLiteral("SRV"));
    EXPECT_EQ(comPassword->password, QStringLiteral("dada"));
}

}  // namespace
}  // namespace m10
