// The connection's description and the ODBC connection string made from it:
// how a server name is reached and which values the driver can be given intact.

#include "platform/motores/ConstrutorLigacao.h"
#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/ServidorEmbutido.h"
#include "platform/motores/TextoLigacaoOdbc.h"
#include "support/AtributoTextoLigacao.h"

#include <QDir>

#include <gtest/gtest.h>

#include <utility>

using namespace m10;
using teste::atributoTextoLigacao;

namespace {

Resultado<DescricaoLigacao> Descricao(const QString& servidor, const QString& base = QStringLiteral("EMPA"),
                                      const QString& utilizador = QStringLiteral("sa"),
                                      const QString& password = QStringLiteral("x"))
{
    ConstrutorLigacao construtor;
    construtor.Servidor(servidor);
    construtor.BaseDados(base);
    construtor.Utilizador(utilizador);
    construtor.Password(password);
    return construtor.Descricao();
}

const QString FreeTds = QStringLiteral("FreeTDS");
const QString Versao18 = QStringLiteral("ODBC Driver 18 for SQL Server");
const QString Versao17 = QStringLiteral("ODBC Driver 17 for SQL Server");
const QString Antigo = QStringLiteral("SQL Server");

// The connection string a driver would be given; each driver's rules are
// checked on every system.
Resultado<QString> Texto(const QString& controlador, const QString& servidor,
                         const QString& base = QStringLiteral("EMPA"),
                         const QString& utilizador = QStringLiteral("sa"),
                         const QString& password = QStringLiteral("x"),
                         ModoEncriptacao encriptacao = ModoEncriptacao::Opcional)
{
    auto descricao = Descricao(servidor, base, utilizador, password);
    if (!descricao) return descricao.falha();
    descricao->controlador = controlador;
    descricao->encriptacao = encriptacao;
    return textoLigacaoOdbc(*descricao);
}

TEST(TextoLigacao, ServidorEmbutidoApontaParaOFicheiroDaBase)
{
    const auto descricao = Descricao(QStringLiteral("sqlite:/dados/empresas"));
    ASSERT_TRUE(descricao.ok());
    EXPECT_EQ(descricao->motor, DescricaoLigacao::Motor::Embutido);
    EXPECT_EQ(descricao->ficheiro,
              QDir(QStringLiteral("/dados/empresas")).absoluteFilePath(QStringLiteral("EMPA.db")));
    EXPECT_TRUE(servidorEmbutido(QStringLiteral("SQLite:/x")));
    EXPECT_FALSE(servidorEmbutido(QStringLiteral("SERVIDOR\\SQLITE")));
#ifdef Q_OS_WIN
    // A drive letter after the prefix, with either separator.
    for (const QString& servidor :
         {QStringLiteral("sqlite:C:\\dados\\empresas"), QStringLiteral("sqlite:c:/dados/empresas/"),
          QStringLiteral("SQLITE:C:\\dados\\outras\\..\\empresas")}) {
        const auto comLetra = Descricao(servidor);
        ASSERT_TRUE(comLetra.ok()) << servidor.toStdString();
        EXPECT_EQ(
            comLetra->ficheiro.compare(QStringLiteral("C:/dados/empresas/EMPA.db"), Qt::CaseInsensitive), 0)
            << comLetra->ficheiro.toStdString();
    }
#endif
}

TEST(TextoLigacao, BaseEmbutidaNaoSaiDaPasta)
{
    // The database name becomes a file name inside the folder.
    struct Caso {
        QString servidor, base, mencao;
    };
    const Caso casos[] = {
        {QStringLiteral("sqlite:/dados"), QStringLiteral("../EMPA"), QStringLiteral("não é válido")},
        {QStringLiteral("sqlite:/dados"), QStringLiteral("outra/EMPA"), QStringLiteral("não é válido")},
        {QStringLiteral("sqlite:/dados"), QStringLiteral("..\\EMPA"), QStringLiteral("não é válido")},
        {QStringLiteral("sqlite:/dados"), QStringLiteral("EM") + QChar(0) + QStringLiteral("PA"),
         QStringLiteral("não é válido")},
        {QStringLiteral("sqlite:/dados"), {}, QStringLiteral("Não foi indicada a base de dados.")},
        {QStringLiteral("sqlite:"), QStringLiteral("EMPA"), QStringLiteral("não indica a pasta")},
    };
    for (const Caso& caso : casos) {
        const auto descricao = Descricao(caso.servidor, caso.base);
        ASSERT_FALSE(descricao.ok()) << descricao->ficheiro.toStdString();
        EXPECT_TRUE(descricao.falha().descricao.contains(caso.mencao))
            << descricao.falha().descricao.toStdString();
    }
}

TEST(TextoLigacao, NomesDeServidorComoOsUtilizadoresOsEscrevem)
{
    struct Caso {
        QString servidor;
        QString esperado;  // Server and Port attributes
    };
    const Caso casos[] = {
        // SQL Server's default port where none is given: FreeTDS would try none.
        {QStringLiteral("SRV01"), QStringLiteral("Server={SRV01};Port=1433;TDS_Version")},
        {QStringLiteral("10.0.0.5,1533"), QStringLiteral("Server={10.0.0.5};Port=1533;TDS_Version")},
        {QStringLiteral("SRV01\\SQLEXPRESS,1533"), QStringLiteral("Server={SRV01};Port=1533;TDS_Version")},
        {QStringLiteral("tcp:SRV01, 1433"), QStringLiteral("Server={SRV01};Port=1433;TDS_Version")},
        {QStringLiteral("(local)"), QStringLiteral("Server={127.0.0.1};Port=1433;TDS_Version")},
    };
    for (const Caso& caso : casos) {
        const auto texto = Texto(FreeTds, caso.servidor);
        ASSERT_TRUE(texto.ok()) << caso.servidor.toStdString() << ": "
                                << texto.falha().descricao.toStdString();
        EXPECT_TRUE(texto->contains(caso.esperado)) << texto->toStdString();
        EXPECT_TRUE(texto->contains(QStringLiteral("DRIVER={FreeTDS};"))) << texto->toStdString();
        EXPECT_TRUE(texto->contains(QStringLiteral(";Database={EMPA};UID={sa};PWD={x};")))
            << texto->toStdString();
    }
    // No database: the server itself, through its master database.
    const auto servidor = Texto(FreeTds, QStringLiteral("SRV01"), QString());
    ASSERT_TRUE(servidor.ok()) << servidor.falha().descricao.toStdString();
    EXPECT_TRUE(servidor->contains(QStringLiteral(";Database={master};"))) << servidor->toStdString();
    // (A named instance asks its host for the port: see the SQL Server tests.)
    for (const QString& errado :
         {QStringLiteral(""), QStringLiteral("SRV,0"), QStringLiteral("SRV,70000"), QStringLiteral("SRV,abc"),
          QStringLiteral("SRV\\"), QStringLiteral(",1433")}) {
        const auto texto = Texto(FreeTds, errado);
        EXPECT_FALSE(texto.ok()) << errado.toStdString();
        EXPECT_FALSE(texto.falha().descricao.isEmpty());
    }
}

TEST(TextoLigacao, ValoresQueODriverNaoRecebeIntactosSaoRecusados)
{
    // Braced values carry ";", "=", "{" and quotes; "}" reads differently in the
    // driver manager and in FreeTDS, and ".dsn" turns the text into a file name.
    const auto aceite = Texto(FreeTds, QStringLiteral("SRV"), QStringLiteral("E;M=P{A'"),
                              QStringLiteral("u;UID=x"), QStringLiteral(" p;PWD={y;DRIVER=z= 'ç€ "));
    ASSERT_TRUE(aceite.ok()) << aceite.falha().descricao.toStdString();
    EXPECT_TRUE(
        aceite->endsWith(QStringLiteral("Database={E;M=P{A'};UID={u;UID=x};PWD={ p;PWD={y;DRIVER=z= 'ç€ };")))
        << aceite->toStdString();

    struct Caso {
        QString base, utilizador, password, mencao;
    };
    const Caso recusados[] = {
        {QStringLiteral("EMP}A"), {}, {}, QStringLiteral("base de dados")},
        {{}, QStringLiteral("sa"), QStringLiteral("a};DRIVER={Outro"), QStringLiteral("palavra-passe")},
        {{}, QStringLiteral("s}a"), {}, QStringLiteral("utilizador")},
        {QStringLiteral("x.DSN"), {}, {}, QStringLiteral(".dsn")},
        {{}, {}, QStringLiteral("a") + QChar(0) + QStringLiteral("b"), QStringLiteral("nulo")},
        // Past SQL Server's 128 characters the driver would cut the value: another database, another login.
        {QString(200, u'E'),
         {},
         {},
         QStringLiteral("o nome da base de dados tem 200 caracteres e o SQL Server só aceita até 128.")},
        {{}, QString(129, u'u'), {}, QStringLiteral("o utilizador tem 129 caracteres")},
        {{}, {}, QString(129, u'p'), QStringLiteral("a palavra-passe tem 129 caracteres")},
    };
    for (const Caso& caso : recusados) {
        const auto texto =
            Texto(FreeTds, QStringLiteral("SRV"), caso.base.isNull() ? QStringLiteral("EMPA") : caso.base,
                  caso.utilizador, caso.password);
        ASSERT_FALSE(texto.ok()) << texto->toStdString();
        EXPECT_TRUE(texto.falha().descricao.contains(caso.mencao)) << texto.falha().descricao.toStdString();
    }
    EXPECT_TRUE(
        Texto(FreeTds, QStringLiteral("SRV"), QString(128, u'E'), QString(128, u'u'), QString(128, u'p'))
            .ok());
}

TEST(TextoLigacao, NomesDeServidorComoOsDriversDoWindowsOsLeem)
{
    // The name goes to the driver as the user wrote it: the driver finds an
    // instance's port, and a local server, itself. A port makes the instance moot.
    struct Caso {
        QString servidor;
        QString esperado;
    };
    const Caso casos[] = {
        {QStringLiteral("SRV01"), QStringLiteral(";Server={SRV01};")},
        {QStringLiteral("10.0.0.5,1533"), QStringLiteral(";Server={10.0.0.5,1533};")},
        {QStringLiteral("SRV01\\SQLEXPRESS"), QStringLiteral(";Server={SRV01\\SQLEXPRESS};")},
        {QStringLiteral("SRV01\\SQLEXPRESS,1533"), QStringLiteral(";Server={SRV01,1533};")},
        {QStringLiteral("tcp:SRV01, 1433"), QStringLiteral(";Server={SRV01,1433};")},
        {QStringLiteral("(local)\\SQLEXPRESS"), QStringLiteral(";Server={(local)\\SQLEXPRESS};")},
    };
    for (const QString& controlador : {Versao18, Versao17, Antigo}) {
        SCOPED_TRACE(controlador.toStdString());
        for (const Caso& caso : casos) {
            const auto texto = Texto(controlador, caso.servidor);
            ASSERT_TRUE(texto.ok()) << caso.servidor.toStdString() << ": "
                                    << texto.falha().descricao.toStdString();
            EXPECT_TRUE(texto->contains(caso.esperado)) << texto->toStdString();
            // The driver first, as every ODBC text names it.
            EXPECT_TRUE(texto->startsWith(QStringLiteral("DRIVER={%1};").arg(controlador)))
                << texto->toStdString();
            // Version 18 would refuse a server certificate of the office's own making.
            EXPECT_EQ(texto->contains(QStringLiteral("Encrypt=Optional;")),
                      controlador.contains(QStringLiteral(" 18 ")))
                << texto->toStdString();
        }
        for (const QString& errado :
             {QStringLiteral(""), QStringLiteral("SRV,0"), QStringLiteral("SRV,70000"),
              QStringLiteral("SRV,abc"), QStringLiteral("SRV\\"), QStringLiteral(",1433")}) {
            EXPECT_FALSE(Texto(controlador, errado).ok()) << errado.toStdString();
        }
    }
}

TEST(TextoLigacao, OWindowsRecebeQualquerCaracterPelaRegraDoOdbc)
{
    // Braces around every value, "}" doubled: nothing is refused but a null
    // character and ".dsn", which Qt's driver would take for a file name.
    const auto texto = Texto(Versao18, QStringLiteral("SRV"), QStringLiteral("E}M;P"),
                             QStringLiteral("u};UID=x"), QStringLiteral(" p}}w{ "));
    ASSERT_TRUE(texto.ok()) << texto.falha().descricao.toStdString();
    EXPECT_TRUE(texto->endsWith(QStringLiteral("Database={E}}M;P};UID={u}};UID=x};PWD={ p}}}}w{ };")))
        << texto->toStdString();
    EXPECT_EQ(atributoTextoLigacao(*texto, u"PWD"), QStringLiteral(" p}}w{ "));
    EXPECT_FALSE(Texto(Versao18, QStringLiteral("SRV"), QStringLiteral("x.DSN")).ok());
    EXPECT_FALSE(Texto(Versao18, QStringLiteral("SRV"), QStringLiteral("EMPA"), QStringLiteral("sa"),
                       QStringLiteral("a") + QChar(0) + QStringLiteral("b"))
                     .ok());
}

// Each driver with each login and each encryption: what it is told, whole.
// Opcional is what every driver did before version 18 (encrypted when the
// server asks, its certificate not checked); Obrigatoria asks for a checked
// certificate, which the old driver cannot check and FreeTDS is given no
// authority for. A Windows login is the signed-in user's with SQL Server's
// drivers (no name or password goes); with FreeTDS, the session's Kerberos
// ticket where no user is named, else a domain account's, name and password.
TEST(TextoLigacao, CadaControladorComCadaAutenticacaoEEncriptacao)
{
    const auto windows = ModoAutenticacao::Windows;
    const auto sql = ModoAutenticacao::SqlServer;
    const auto opcional = ModoEncriptacao::Opcional;
    const auto obrigatoria = ModoEncriptacao::Obrigatoria;
    const QString v18 = QStringLiteral("DRIVER={ODBC Driver 18 for SQL Server};Server={SRV01};");
    const QString v17 = QStringLiteral("DRIVER={ODBC Driver 17 for SQL Server};Server={SRV01};");
    const QString antigo = QStringLiteral("DRIVER={SQL Server};Server={SRV01};");
    const QString freeTds =
        QStringLiteral("DRIVER={FreeTDS};Server={SRV01};Port=1433;TDS_Version=7.4;ClientCharset=UTF-8;");
    const QString sessao = QStringLiteral("Database={EMPA};Trusted_Connection=Yes;");
    const QString cifraAntigo = QStringLiteral(
        "Encriptacao=Obrigatoria, no ficheiro de configuração, pede que o certificado do "
        "servidor seja verificado, e o controlador ODBC \"SQL Server\" não o sabe verificar.");
    const QString semDominio = QStringLiteral(
        "No Linux, o início de sessão do Windows faz-se com o bilhete Kerberos da sessão (sem utilizador nem "
        "palavra-passe) ou com uma conta do domínio: indique o utilizador na forma DOMINIO\\utilizador (por "
        "exemplo GABINETE\\ana) e a sua palavra-passe.");
    struct Caso {
        QString controlador;
        ModoAutenticacao autenticacao;
        ModoEncriptacao encriptacao;
        QString utilizador, password;
        QString esperado;  // the whole text, or how the refusal begins
    };
    const Caso casos[] = {
        {Versao18, sql, opcional, "sa", "x",
         v18 + "Encrypt=Optional;TrustServerCertificate=Yes;Database={EMPA};UID={sa};PWD={x};"},
        {Versao18, sql, obrigatoria, "sa", "x",
         v18 + "Encrypt=Mandatory;TrustServerCertificate=No;Database={EMPA};UID={sa};PWD={x};"},
        {Versao18, windows, opcional, "ana", "x",
         v18 + "Encrypt=Optional;TrustServerCertificate=Yes;" + sessao},
        {Versao18,
         windows,
         obrigatoria,
         {},
         {},
         v18 + "Encrypt=Mandatory;TrustServerCertificate=No;" + sessao},
        {Versao17, sql, opcional, "sa", "x", v17 + "Database={EMPA};UID={sa};PWD={x};"},
        {Versao17, sql, obrigatoria, "sa", "x",
         v17 + "Encrypt=Yes;TrustServerCertificate=No;Database={EMPA};UID={sa};PWD={x};"},
        {Versao17, windows, opcional, {}, {}, v17 + sessao},
        {Versao17, windows, obrigatoria, {}, {}, v17 + "Encrypt=Yes;TrustServerCertificate=No;" + sessao},
        {Antigo, sql, opcional, "sa", "x", antigo + "Database={EMPA};UID={sa};PWD={x};"},
        {Antigo, sql, obrigatoria, "sa", "x", cifraAntigo},
        {Antigo, windows, opcional, {}, {}, antigo + sessao},
        {Antigo, windows, obrigatoria, {}, {}, cifraAntigo},
        {FreeTds, sql, opcional, "sa", "x", freeTds + "Database={EMPA};UID={sa};PWD={x};"},
        {FreeTds, sql, obrigatoria, "sa", "x",
         freeTds + "Encryption=require;Database={EMPA};UID={sa};PWD={x};"},
        {FreeTds, windows, opcional, "GABINETE\\ana", "x",
         freeTds + "UseNTLMv2=Yes;Database={EMPA};UID={GABINETE\\ana};PWD={x};"},
        {FreeTds, windows, obrigatoria, "GABINETE\\ana", "x",
         freeTds + "Encryption=require;UseNTLMv2=Yes;Database={EMPA};UID={GABINETE\\ana};PWD={x};"},
        {FreeTds, windows, opcional, "ana", "x", semDominio + " \"ana\" não diz o domínio"},
        // No user: the session's Kerberos ticket, a password given or not.
        {FreeTds, windows, opcional, {}, {}, freeTds + sessao},
        {FreeTds, windows, obrigatoria, {}, "x", freeTds + "Encryption=require;" + sessao},
        {FreeTds, windows, opcional, "GABINETE\\", "x", semDominio},
        {FreeTds, windows, opcional, "\\ana", "x", semDominio},
        // Values that need quoting, by each family's rule.
        {Versao18, sql, opcional, "u};UID=x", " p}}w{ ",
         v18 +
             "Encrypt=Optional;TrustServerCertificate=Yes;Database={EMPA};UID={u}};UID=x};PWD={ p}}}}w{ };"},
        {FreeTds, windows, opcional, "GABINETE\\a;na",
         "p;PWD={w=", freeTds + "UseNTLMv2=Yes;Database={EMPA};UID={GABINETE\\a;na};PWD={p;PWD={w=};"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.controlador.toStdString() +
                     (caso.autenticacao == windows ? ", Windows" : ", SQL Server") +
                     (caso.encriptacao == obrigatoria ? ", obrigatória" : ", opcional") + ", " +
                     caso.utilizador.toStdString());
        auto descricao =
            Descricao(QStringLiteral("SRV01"), QStringLiteral("EMPA"), caso.utilizador, caso.password);
        ASSERT_TRUE(descricao.ok()) << descricao.falha().descricao.toStdString();
        descricao->controlador = caso.controlador;
        descricao->autenticacao = caso.autenticacao;
        descricao->encriptacao = caso.encriptacao;
        const auto texto = textoLigacaoOdbc(*descricao);
        if (caso.esperado.startsWith(QStringLiteral("DRIVER="))) {
            ASSERT_TRUE(texto.ok()) << texto.falha().descricao.toStdString();
            EXPECT_EQ(*texto, caso.esperado);
        } else {
            ASSERT_FALSE(texto.ok()) << texto->toStdString();
            EXPECT_EQ(texto.falha().origem, Origem::Configuracao);
            EXPECT_TRUE(texto.falha().descricao.startsWith(caso.esperado))
                << texto.falha().descricao.toStdString();
        }
    }
}

TEST(TextoLigacao, ControladorSqlServerPreferidoEntreOsInstalados)
{
    const QString v18 = QStringLiteral("ODBC Driver 18 for SQL Server");
    const QString v17 = QStringLiteral("ODBC Driver 17 for SQL Server");
    const QString antigo = QStringLiteral("SQL Server");
    struct Caso {
        QStringList instalados;
        QString escolhido;
    };
    const Caso casos[] = {
        {{antigo, v17, v18}, v18},
        {{QStringLiteral("SQL Server Native Client 11.0"), v17, antigo}, v17},
        {{QStringLiteral("Microsoft Access Driver (*.mdb, *.accdb)"), antigo}, antigo},
        // The old driver comes with every Windows, even when the list cannot be had.
        {{}, antigo},
        // Names as installed: the driver manager ignores case.
        {{QStringLiteral("odbc driver 17 for sql server")}, QStringLiteral("odbc driver 17 for sql server")},
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(escolherControladorSqlServer(caso.instalados), caso.escolhido)
            << caso.instalados.join(u'|').toStdString();
}

TEST(TextoLigacao, VersaoDoControladorPeloNome)
{
    const std::pair<QString, int> casos[] = {
        {QStringLiteral("ODBC Driver 18 for SQL Server"), 18},
        {QStringLiteral("odbc driver 17 for sql server"), 17},
        {QStringLiteral("SQL Server"), 0},
        {QStringLiteral("FreeTDS"), 0},
        {QStringLiteral("ODBC Driver  for SQL Server"), 0},
        {QStringLiteral("ODBC Driver 1x for SQL Server"), 0},
        {QStringLiteral("ODBC Driver 18 for SQL Server 2"), 0},
        {QStringLiteral("ODBC Driver for SQL Server"), 0},
    };
    for (const auto& [nome, versao] : casos) EXPECT_EQ(versaoControlador(nome), versao) << nome.toStdString();
}

TEST(TextoLigacao, OControladorPedidoEstaInstalado)
{
    // FreeTDS on Linux (registered by the set-up), on Windows the one chosen
    // among those the driver manager lists; a failed login names that one.
    const auto descricao = Descricao(QStringLiteral("SRV"));
    ASSERT_TRUE(descricao.ok()) << descricao.falha().descricao.toStdString();
    const auto texto = textoLigacaoOdbc(*descricao);
    ASSERT_TRUE(texto.ok()) << texto.falha().descricao.toStdString();
    const QString pedido = atributoTextoLigacao(*texto, u"DRIVER");
    EXPECT_EQ(pedido, descricao->controlador);
    const QStringList instalados = controladoresOdbcInstalados();
    EXPECT_TRUE(instalados.contains(pedido, Qt::CaseInsensitive))
        << pedido.toStdString() << " não está entre " << instalados.join(u'|').toStdString();
}

TEST(TextoLigacao, AtributoLidoComChavetasDobradas)
{
    EXPECT_EQ(atributoTextoLigacao(u"DRIVER={X};Database={a;b}}c};UID=u", u"database"),
              QStringLiteral("a;b}c"));
    EXPECT_EQ(atributoTextoLigacao(u"DRIVER={X};UID=u", u"UID"), QStringLiteral("u"));
    EXPECT_EQ(atributoTextoLigacao(u"DRIVER={X};UID=u", u"PWD"), QString());
}

}  // namespace
