// What only a SQL Server connection has: logins, instances and quoting of the
// values that travel in the connection text.

#include "platform/motores/ConstrutorLigacao.h"
#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/Ligacao.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "sample/BaseSqlite.h"
#include "support/ServidorTeste.h"
#include "support/Wine.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

const QString Utilizador = QStringLiteral("m10");
const QString Password = QStringLiteral("segredo");

Estado criarBase(const QString& caminho)
{
    TabelaBase tabela{QStringLiteral("ParamApl"),
                      {{QStringLiteral("numreg"), QStringLiteral("INT")},
                       {QStringLiteral("Aplic"), QStringLiteral("NVARCHAR(20)")}},
                      {{1, QStringLiteral("1QOR0410")}},
                      {}};
    return gravarBaseSqlite(caminho, {tabela});
}

class ServidorSql : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(pasta_.isValid()); }

    void iniciar(const QString& utilizador, const QString& password,
                 const QString& endereco = QStringLiteral("127.0.0.1"))
    {
        QString erro;
        servidor_ = teste::ServidorTds::iniciar(pasta_.path(), utilizador, password, &erro, endereco);
        ASSERT_TRUE(servidor_) << erro.toStdString();
    }

    QTemporaryDir pasta_;
    std::unique_ptr<teste::ServidorTds> servidor_;
};

TEST_F(ServidorSql, LoginRecusadoExplicadoComONumeroEOTextoDoServidor)
{
    iniciar(Utilizador, Password);
    ASSERT_TRUE(criarBase(pasta_.filePath(QStringLiteral("EMPA.db"))).ok());
    for (const QString& password : {QStringLiteral("errada"), QString()}) {
        SCOPED_TRACE(password.toStdString());
        const DefinicoesLigacao errada{servidor_->nomeServidor(), Utilizador, password};
        for (const Falha& falha : {LigadorServidor(errada).LIgarBd(QStringLiteral("EMPA")).falha(),
                                   listarBasesDados(errada).falha(), verificarLogin(errada).falha()}) {
            EXPECT_EQ(falha.numero, 18456);
            EXPECT_EQ(falha.causa, Causa::LoginRecusado);
            EXPECT_TRUE(falha.descricao.contains(QStringLiteral("Login failed for user 'm10'")))
                << falha.descricao.toStdString();
            // Without a password that is the likely cause, and the message says it was left out.
            EXPECT_EQ(falha.descricao.contains(QStringLiteral("sem palavra-passe")), password.isEmpty())
                << falha.descricao.toStdString();
        }
    }
    // The message names the server and the driver: a Windows machine may have several.
#ifdef Q_OS_WIN
    const QString controlador = escolherControladorSqlServer(controladoresOdbcInstalados());
#else
    const QString controlador = QStringLiteral("FreeTDS");
#endif
    const DefinicoesLigacao errada{servidor_->nomeServidor(), Utilizador, QStringLiteral("errada")};
    EXPECT_EQ(
        LigadorServidor(errada).LIgarBd(QStringLiteral("EMPA")).falha().descricao,
        QStringLiteral("Não foi possível ligar à base de dados EMPA do servidor %1 com o controlador ODBC "
                       "\"%2\": o servidor recusou o início de sessão do utilizador \"m10\". Login failed "
                       "for user 'm10'.")
            .arg(servidor_->nomeServidor(), controlador));
}

TEST_F(ServidorSql, CaracteresDeCitacaoChegamIntactosAoServidor)
{
    // A login and database name made of what a connection text is built from.
    const QString utilizador = QStringLiteral("ana;UID=sa");
    const QString password = QStringLiteral(" p;w={x=y'z;PWD=n\"ão€ ");
    const QString base = QStringLiteral("E;M=P{A'B");
    iniciar(utilizador, password);
    ASSERT_TRUE(criarBase(pasta_.filePath(base + QStringLiteral(".db"))).ok());
    const DefinicoesLigacao definicoes{servidor_->nomeServidor(), utilizador, password};

    auto ligacao = LigadorServidor(definicoes).LIgarBd(base);
    ASSERT_TRUE(ligacao.ok()) << ligacao.falha().descricao.toStdString();
    auto registos = (*ligacao)->Consultar(QStringLiteral("SELECT DB_NAME() AS Base"));
    ASSERT_TRUE(registos.ok()) << registos.falha().descricao.toStdString();
    EXPECT_EQ(registos->valor(u"Base")->emTexto(), base);
    EXPECT_TRUE(listarBasesDados(definicoes)->contains(base));

    // One character less or more in the password would not have logged in.
    EXPECT_EQ(verificarLogin({definicoes.servidor, utilizador, password.trimmed()}).falha().numero, 18456);
}

#ifndef Q_OS_WIN
TEST_F(ServidorSql, ValorQueODriverNaoLevaIntactoERecusadoSemLigar)
{
    iniciar(Utilizador, QStringLiteral("a}b"));
    const auto estado = verificarLogin({servidor_->nomeServidor(), Utilizador, QStringLiteral("a}b")});
    ASSERT_FALSE(estado.ok());
    EXPECT_TRUE(estado.falha().descricao.contains(QStringLiteral("\"}\"")))
        << estado.falha().descricao.toStdString();
    EXPECT_TRUE(estado.falha().descricao.contains(QStringLiteral("palavra-passe")));
}
#else
TEST_F(ServidorSql, ChavetaChegaIntactaAoServidor)
{
    // The Windows drivers read "}}" in a braced value as "}", as ODBC says.
    if (teste::sobWine())
        GTEST_SKIP()
            << "Sob o Wine o controlador ODBC é o FreeTDS do anfitrião, que não desfaz o \"}}\" de um "
               "valor entre chavetas; o texto que o Windows recebe é verificado em TextoLigacao.";
    iniciar(Utilizador, QStringLiteral("a}b"));
    const auto estado = verificarLogin({servidor_->nomeServidor(), Utilizador, QStringLiteral("a}b")});
    EXPECT_TRUE(estado.ok()) << estado.falha().descricao.toStdString();
}
#endif

#ifndef Q_OS_WIN
// FreeTDS told to encrypt (Encriptacao=Obrigatoria), and a server that
// cannot: no connection, and a message that names the setting rather than
// one that says nothing answered. (The Windows drivers' text is checked in
// TextoLigacao: under Wine FreeTDS takes their attributes for none of its own.)
TEST_F(ServidorSql, EncriptacaoObrigatoriaSemCifraNoServidorNaoLiga)
{
    iniciar(Utilizador, Password);
    DefinicoesLigacao definicoes{servidor_->nomeServidor(), Utilizador, Password};
    definicoes.encriptacao = ModoEncriptacao::Obrigatoria;
    const Estado estado = verificarLogin(definicoes);
    ASSERT_FALSE(estado.ok());
    EXPECT_EQ(estado.falha().causa, Causa::CifraRecusada) << estado.falha().descricao.toStdString();
    EXPECT_TRUE(
        estado.falha().descricao.contains(QStringLiteral("a ligação cifrada que Encriptacao=Obrigatoria")))
        << estado.falha().descricao.toStdString();
    EXPECT_FALSE(estado.falha().descricao.contains(QStringLiteral("nenhum SQL Server atendeu")));

    definicoes.encriptacao = ModoEncriptacao::Opcional;
    EXPECT_TRUE(verificarLogin(definicoes).ok());
}
#endif

#ifndef Q_OS_WIN
// A domain account (FreeTDS, NTLMv2) at a server outside any domain is
// refused as from an untrusted domain; a SQL Server login at a server that
// takes Windows logins only is refused with the server's reason. Neither
// message says that nothing answered. (Under Wine the Windows login is the
// signed-in user's, for which the host's FreeTDS has no stand-in.)
TEST_F(ServidorSql, LoginsQueOServidorNaoAceita)
{
    iniciar(Utilizador, Password);
    DefinicoesLigacao windows{servidor_->nomeServidor(), QStringLiteral("GABINETE\\m10"), Password};
    windows.autenticacao = ModoAutenticacao::Windows;
    const Falha semDominio = verificarLogin(windows).falha();
    EXPECT_EQ(semDominio.causa, Causa::DominioNaoConfiavel) << semDominio.descricao.toStdString();
    EXPECT_EQ(semDominio.numero, 18452);
    EXPECT_TRUE(semDominio.descricao.contains(QStringLiteral("vem de um domínio em que não confia")))
        << semDominio.descricao.toStdString();

    QString erro;
    const auto soWindows =
        teste::ServidorTds::iniciar(pasta_.path(), Utilizador, Password, &erro, QStringLiteral("127.0.0.1"),
                                    {QStringLiteral("--dominio"), QStringLiteral("GABINETE")});
    ASSERT_TRUE(soWindows) << erro.toStdString();
    const Falha sql = verificarLogin({soWindows->nomeServidor(), Utilizador, Password}).falha();
    EXPECT_EQ(sql.causa, Causa::LoginRecusado);
    EXPECT_TRUE(
        sql.descricao.contains(QStringLiteral("Server is configured for Windows authentication only.")))
        << sql.descricao.toStdString();
    windows.servidor = soWindows->nomeServidor();
    EXPECT_TRUE(verificarLogin(windows).ok());
    for (const Falha& falha : {semDominio, sql})
        EXPECT_FALSE(falha.descricao.contains(QStringLiteral("nenhum SQL Server atendeu")));
}
#endif

TEST_F(ServidorSql, InstanciaResolvidaPeloServicoDoAnfitriao)
{
    if (teste::sobWine())
        GTEST_SKIP()
            << "Sob o Wine o FreeTDS do anfitrião, no lugar dos controladores do Windows, manda a instância "
               "no "
               "nome do servidor com um carácter nulo, que um servidor real recusa, e o substituto também; o "
               "texto que o Windows recebe é verificado em TextoLigacao.";
    const QString endereco = teste::enderecoLoopbackAleatorio();
    iniciar(Utilizador, Password, endereco);
    ASSERT_TRUE(criarBase(pasta_.filePath(QStringLiteral("EMPA.db"))).ok());
    QString erro;
    auto respondedor = teste::RespondedorSsrp::iniciar(
        {{QStringLiteral("OUTRA"), 1}, {QStringLiteral("EMPRESAS"), servidor_->porta()}}, &erro, endereco);
    ASSERT_TRUE(respondedor) << erro.toStdString();

    const auto bases = listarBasesDados({endereco + QStringLiteral("\\empresas"), Utilizador, Password});
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    EXPECT_TRUE(bases->contains(QStringLiteral("EMPA")));

#ifdef Q_OS_WIN
    // Windows' drivers look the instance up themselves, as SQL Server's own
    // tools do (a local one also without TCP): an instance the host does not
    // have fails when connecting, and the message names the driver.
    const auto lista = listarBasesDados({endereco + QStringLiteral("\\NENHUMA"), Utilizador, Password});
    ASSERT_FALSE(lista.ok());
    EXPECT_TRUE(lista.falha().descricao.contains(QStringLiteral("com o controlador ODBC \"")))
        << lista.falha().descricao.toStdString();
#else
    // An instance the host does not have, and a host that does not answer:
    // a clear failure, within the login timeout.
    struct Caso {
        QString servidor;
        QString mencao;
    };
    const Caso casos[] = {
        {endereco + QStringLiteral("\\NENHUMA"),
         QStringLiteral("não tem a instância NENHUMA (tem: OUTRA, EMPRESAS)")},
        {teste::enderecoLoopbackAleatorio() + QStringLiteral("\\EMPRESAS"), QStringLiteral("não respondeu")},
    };
    for (const Caso& caso : casos) {
        ConstrutorLigacao construtor;
        construtor.Servidor(caso.servidor);
        construtor.BaseDados(QStringLiteral("EMPA"));
        auto descricao = construtor.Descricao();
        ASSERT_TRUE(descricao.ok()) << descricao.falha().descricao.toStdString();
        descricao->tempoLigacao = std::chrono::seconds(2);
        QElapsedTimer relogio;
        relogio.start();
        Ligacao ligacao;
        const auto aberta = ligacao.Abrir(*descricao);
        ASSERT_FALSE(aberta.ok());
        EXPECT_LT(relogio.elapsed(), 3000);
        EXPECT_TRUE(aberta.falha().descricao.contains(caso.mencao)) << aberta.falha().descricao.toStdString();
    }
    const auto lista = listarBasesDados({endereco + QStringLiteral("\\NENHUMA"), Utilizador, Password});
    ASSERT_FALSE(lista.ok());
    EXPECT_TRUE(lista.falha().descricao.contains(QStringLiteral("NENHUMA")));
#endif
}

}  // namespace
