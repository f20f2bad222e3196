// The connection text: how a server name is reached and which values the
// driver can be given intact.

#include "platform/ConstrutorLigacao.h"
#include "platform/TextoLigacao.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// Builds a connection text through ConstrutorLigacao, giving each of the four values to its own
// setter before TextoLigacao() is asked. The defaults EMPA, sa and x let each test change only the
// value it checks. The Resultado holds either the text or a failure with a description.
Resultado<QString> Texto(const QString& servidor, const QString& base = QStringLiteral("EMPA"),
                         const QString& utilizador = QStringLiteral("sa"),
                         const QString& password = QStringLiteral("x"))
{
    ConstrutorLigacao construtor;
    construtor.Servidor(servidor);
    construtor.BaseDados(base);
    construtor.Utilizador(utilizador);
    construtor.Password(password);
    return construtor.TextoLigacao();
}

TEST(TextoLigacao, ServidorEmbutidoApontaParaOFicheiroDaBase)
{
    // A server written as "sqlite:" plus a folder is embedded. The text names the base's file
    // instead: the database name with ".db", made absolute in that folder, so
    // "sqlite:/dados/empresas" with EMPA gives "sqlite:" followed by the absolute path of EMPA.db
    // there.
    const auto texto = Texto(QStringLiteral("sqlite:/dados/empresas"));
    ASSERT_TRUE(texto.ok());
    EXPECT_EQ(*texto,
              QStringLiteral("sqlite:") +
                  QDir(QStringLiteral("/dados/empresas")).absoluteFilePath(QStringLiteral("EMPA.db")));
    // The "sqlite:" prefix is recognised in any case. A server name that only contains SQLITE,
    // without the prefix, stays a network server.
    EXPECT_TRUE(ServidorEmbutido(QStringLiteral("SQLite:/x")));
    EXPECT_FALSE(ServidorEmbutido(QStringLiteral("SERVIDOR\\SQLITE")));
}

#ifndef Q_OS_WIN
// Outside Windows the text is for FreeTDS. Each spelling of a server must end as a braced Server
// and, when a port follows a comma, a separate Port attribute, both before TDS_Version.
TEST(TextoLigacao, NomesDeServidorComoOsUtilizadoresOsEscrevem)
{
    struct Caso {
        QString servidor;
        QString esperado;  // Server and Port attributes
    };
    // An instance name after the backslash is dropped once a port is given. A "tcp:" prefix and a
    // space after the comma are accepted, and "(local)" becomes 127.0.0.1.
    const Caso casos[] = {
        {QStringLiteral("SRV01"), QStringLiteral("Server={SRV01};TDS_Version")},
        {QStringLiteral("10.0.0.5,1533"), QStringLiteral("Server={10.0.0.5};Port=1533;TDS_Version")},
        {QStringLiteral("SRV01\\SQLEXPRESS,1533"), QStringLiteral("Server={SRV01};Port=1533;TDS_Version")},
        {QStringLiteral("tcp:SRV01, 1433"), QStringLiteral("Server={SRV01};Port=1433;TDS_Version")},
        {QStringLiteral("(local)"), QStringLiteral("Server={127.0.0.1};TDS_Version")},
    };
    for (const Caso& caso : casos) {
        const auto texto = Texto(caso.servidor);
        ASSERT_TRUE(texto.ok()) << caso.servidor.toStdString() << ": "
                                << texto.falha().descricao.toStdString();
        EXPECT_TRUE(texto->contains(caso.esperado)) << texto->toStdString();
        // Every spelling also carries the same driver and the braced database, user and password,
        // in that order.
        EXPECT_TRUE(texto->contains(QStringLiteral("DRIVER={FreeTDS};"))) << texto->toStdString();
        EXPECT_TRUE(texto->contains(QStringLiteral(";Database={EMPA};UID={sa};PWD={x};")))
            << texto->toStdString();
    }
    // (A named instance asks its host for the port: see the SQL Server tests.)
    for (const QString& errado :
         {QStringLiteral(""), QStringLiteral("SRV,0"), QStringLiteral("SRV,70000"), QStringLiteral("SRV,abc"),
          QStringLiteral("SRV\\"), QStringLiteral(",1433")}) {
        // These are refused: an empty server, port 0 or 70000, a port that is not a number, a
        // backslash with no instance after it, and a port with no host. Each failure must say why.
        const auto texto = Texto(errado);
        EXPECT_FALSE(texto.ok()) << errado.toStdString();
        EXPECT_FALSE(texto.falha().descricao.isEmpty());
    }
}

TEST(TextoLigacao, ValoresQueODriverNaoRecebeIntactosSaoRecusados)
{
    // Braced values carry ";", "=", "{" and quotes; "}" reads differently in the
    // driver manager and in FreeTDS, and ".dsn" turns the text into a file name.
    const auto aceite = Texto(QStringLiteral("SRV"), QStringLiteral("E;M=P{A'"), QStringLiteral("u;UID=x"),
                              QStringLiteral(" p;PWD={y;DRIVER=z= 'ç€ "));
    // Values holding ";", "=", "{", quotes, spaces at the ends and non-ASCII characters are not
    // refused. They are braced as they stand.
    ASSERT_TRUE(aceite.ok()) << aceite.falha().descricao.toStdString();
    // The three attributes close the text exactly as given, with the password's leading and
    // trailing spaces kept.
    EXPECT_TRUE(
        aceite->endsWith(QStringLiteral("Database={E;M=P{A'};UID={u;UID=x};PWD={ p;PWD={y;DRIVER=z= 'ç€ };")))
        << aceite->toStdString();

    struct Caso {
        QString base, utilizador, password, mencao;
    };
    // Each case names, through mencao, the part of the description that says which value was
    // refused or why.
    const Caso recusados[] = {
        {QStringLiteral("EMP}A"), {}, {}, QStringLiteral("base de dados")},
        {{}, QStringLiteral("sa"), QStringLiteral("a};DRIVER={Outro"), QStringLiteral("password")},
        {{}, QStringLiteral("s}a"), {}, QStringLiteral("utilizador")},
        {QStringLiteral("x.DSN"), {}, {}, QStringLiteral(".dsn")},
        {{}, {}, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("nulo")},
        // Past SQL Server's 128 characters the driver would cut the value: another database, another login.
        {QString(200, u'E'),
         {},
         {},
         QStringLiteral("o nome da base de dados tem 200 caracteres e o SQL Server só aceita até 128.")},
        {{}, QString(129, u'u'), {}, QStringLiteral("o utilizador tem 129 caracteres")},
        {{}, {}, QString(129, u'p'), QStringLiteral("a password tem 129 caracteres")},
    };
    for (const Caso& caso : recusados) {
        // A field that Caso leaves default-constructed is null. A null base becomes EMPA so that
        // only the value under test is wrong, while a null user or password is passed as it is.
        const auto texto =
            Texto(QStringLiteral("SRV"), caso.base.isNull() ? QStringLiteral("EMPA") : caso.base,
                  caso.utilizador, caso.password);
        ASSERT_FALSE(texto.ok()) << texto->toStdString();
        EXPECT_TRUE(texto.falha().descricao.contains(caso.mencao)) << texto.falha().descricao.toStdString();
    }
    // 128 characters in each of the three values is still accepted, so the limit is the first
    // character past 128.
    EXPECT_TRUE(
        Texto(QStringLiteral("SRV"), QString(128, u'E'), QString(128, u'u'), QString(128, u'p')).ok());
}
#endif

TEST(TextoLigacao, AtributoLidoComChavetasDobradas)
{
    // The attribute name is matched in any case, so "database" finds Database. Inside braces ";"
    // is kept and a doubled "}}" reads as one "}".
    EXPECT_EQ(AtributoTextoLigacao(u"DRIVER={X};Database={a;b}}c};UID=u", u"database"),
              QStringLiteral("a;b}c"));
    EXPECT_EQ(AtributoTextoLigacao(u"DRIVER={X};UID=u", u"UID"), QStringLiteral("u"));
    // An attribute that is not in the text gives a null QString rather than a failure.
    EXPECT_EQ(AtributoTextoLigacao(u"DRIVER={X};UID=u", u"PWD"), QString());
}

}  // namespace
