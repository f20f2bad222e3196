#include "controls/CaixaMensagem.h"
#include "controls/Validacao.h"
#include "gui/frmSQL.h"
#include "platform/motores/LoginDaSessao.h"
#include "support/DominioKerberos.h"
#include "support/MotorTsql.h"
#include "support/RespostasTeste.h"
#include "support/ServidorTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace m10 {
namespace {

class TesteFrmSQL : public testing::Test {
protected:
    void SetUp() override { teste::RespostasTeste::ativar(); }
    void TearDown() override
    {
        frmSQL::aoMostrar({});
        teste::RespostasTeste::desativar();
    }
};

TEST_F(TesteFrmSQL, DisposicaoTeclasEValidacao)
{
    frmSQL dialogo;
    EXPECT_EQ(dialogo.windowTitle(), "Pesquisa de Servidor");
    EXPECT_EQ(dialogo.size(), QSize(335, 156));  // 5025 x 2340 twips: a row for the login's kind
    EXPECT_EQ(dialogo.TituloAutenticacao->text(), "Autenticação");
    EXPECT_EQ(dialogo.cbAutenticacao->count(), 2);
    EXPECT_EQ(dialogo.cbAutenticacao->itemText(0), "Autenticação do Windows");
    EXPECT_EQ(dialogo.cbAutenticacao->itemText(1), "Autenticação do SQL Server");
    EXPECT_EQ(dialogo.cbAutenticacao->currentText(), "Autenticação do SQL Server");
    EXPECT_TRUE(dialogo.cbServidores->isEditable());
    EXPECT_EQ(dialogo.Campo[1]->tipoCampo(), 2);
    EXPECT_EQ(dialogo.Campo[1]->editor()->echoMode(), QLineEdit::Password);
    EXPECT_EQ(dialogo.Campo[0]->editor()->echoMode(), QLineEdit::Normal);
    EXPECT_EQ(dialogo.btConf->text(), "&Confirmar");
    EXPECT_EQ(dialogo.btSair->text(), "&Sair");
    EXPECT_TRUE(causaValidacao(dialogo.btConf));
    EXPECT_FALSE(causaValidacao(dialogo.btSair));
    EXPECT_EQ(dialogo.Titulo[1]->text(), "Username");
    EXPECT_TRUE(dialogo.Titulo[2]->font().bold());

    // Tab goes server, login's kind, user, password, confirm, exit and round again.
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
    QList<QWidget*> visitados;
    frmSQL::aoMostrar([&](frmSQL& d) {
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        d.cbServidores->setFocus();
        for (int i = 0; i < 7; ++i) {
            visitados.append(QApplication::focusWidget());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
    });
    dialogo.Mostra();
    const QList<QWidget*> esperado{
        dialogo.cbServidores, dialogo.cbAutenticacao, dialogo.Campo[0]->editor(), dialogo.Campo[1]->editor(),
        dialogo.btConf,       dialogo.btSair,         dialogo.cbServidores};
    EXPECT_EQ(visitados, esperado);
}

// The dialog is on the screen before the search answers; when the search
// fails the dialog says so with both numbers and stays.
TEST_F(TesteFrmSQL, FalhaDaPesquisaMostraOsDoisNumeros)
{
    struct Caso {
        qint64 numero;
        QString numeros;
    };
    const Caso casos[] = {
        {-2147221503, "-2147221503-1"},  // one above the base of object errors
        {380, "380-2147221884"},
        {300000, "300000-2147521504"},  // past the 32-bit range: shown whole
        {-1, "-1-2147221503"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.numero);
        teste::RespostasTeste::limparMostradas();
        frmSQL dialogo;
        bool visivelNaPesquisa = false;
        dialogo.definirProcura([&](const OpcoesDescoberta&) -> Resultado<QStringList> {
            visivelNaPesquisa = dialogo.isVisible();
            return Falha{Origem::Rede, "Sem resposta", caso.numero};
        });
        bool mostrado = false;
        frmSQL::aoMostrar([&](frmSQL& d) {
            mostrado = d.isVisible();
            d.btSair->click();
        });
        dialogo.Mostra();

        EXPECT_TRUE(visivelNaPesquisa);
        EXPECT_TRUE(mostrado);
        EXPECT_EQ(dialogo.cbServidores->count(), 0);
        const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
        ASSERT_EQ(mostradas.size(), 1);
        EXPECT_EQ(mostradas[0].texto, "Não foi possivel carregar a lista de servidores\r\nErro:" +
                                          caso.numeros + "\r\nDescrição:Sem resposta");
        EXPECT_EQ(mostradas[0].botoes, QMessageBox::Ok);
        EXPECT_EQ(mostradas[0].icone, QMessageBox::NoIcon);
        EXPECT_EQ(mostradas[0].titulo, "Modelo 10");
    }
}

// Leaving without a check, by button, Escape or the window frame: no
// connection is tried (no message) and Saida stays 0.
TEST_F(TesteFrmSQL, SairSemVerificar)
{
    struct Caso {
        const char* nome;
        std::function<void(frmSQL&)> sair;
    };
    const Caso casos[] = {
        {"&Sair", [](frmSQL& d) { d.btSair->click(); }},
        {"Alt+S", [](frmSQL& d) { QTest::keyClick(d.windowHandle(), Qt::Key_S, Qt::AltModifier); }},
        {"Escape", [](frmSQL& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
        {"moldura", [](frmSQL& d) { d.close(); }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        teste::RespostasTeste::limparMostradas();
        frmSQL dialogo;
        dialogo.definirProcura(
            [](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
        bool visivelDepois = true;
        frmSQL::aoMostrar([&](frmSQL& d) {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
            d.Campo[0]->setValor("sa");
            d.Campo[0]->setFocus();
            caso.sair(d);
            // An access key clicks a moment later.
            visivelDepois = !QTest::qWaitFor([&] { return !d.isVisible(); }, 1000);
        });
        dialogo.Mostra();
        EXPECT_FALSE(visivelDepois);
        EXPECT_EQ(dialogo.Saida, 0);
        EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());
    }
}

// Showing it again starts from an empty dialog.
TEST_F(TesteFrmSQL, MostraLimpaODialogo)
{
    frmSQL dialogo;
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> {
        return QStringList{"A", "B"};
    });
    dialogo.cbServidores->addItem("antigo");
    dialogo.Campo[0]->setValor("utilizador");
    dialogo.Campo[1]->setValor("segredo");
    QStringList nomes;
    DefinicoesLigacao mostradas;
    frmSQL::aoMostrar([&](frmSQL& d) {
        for (int i = 0; i < d.cbServidores->count(); ++i) nomes.append(d.cbServidores->itemText(i));
        mostradas = d.definicoes();
        d.btSair->click();
    });
    dialogo.Mostra();
    EXPECT_EQ(nomes, (QStringList{"A", "B"}));
    EXPECT_EQ(mostradas.servidor, "A");
    EXPECT_EQ(mostradas.utilizador, "");
    EXPECT_EQ(mostradas.password, "");
}

// Three instances on a loopback responder: listed in the order they were
// announced, the first one in the combo's text.
TEST_F(TesteFrmSQL, PesquisaListaOsServidoresQueRespondem)
{
    QString erro;
    const auto respondedor =
        teste::RespondedorSsrp::iniciar({{"NOMINAS", 1433}, {"CONTAB", 1533}, {"ARQUIVO", 1633}}, &erro);
    ASSERT_TRUE(respondedor) << erro.toStdString();
    OpcoesDescoberta descoberta;
    descoberta.anfitrioes = {QHostAddress(respondedor->endereco())};

    frmSQL dialogo(descoberta);
    QStringList nomes;
    QString texto;
    frmSQL::aoMostrar([&](frmSQL& d) {
        for (int i = 0; i < d.cbServidores->count(); ++i) nomes.append(d.cbServidores->itemText(i));
        texto = d.cbServidores->currentText();
        d.btSair->click();
    });
    dialogo.Mostra();

    const QString h = respondedor->endereco();
    EXPECT_EQ(nomes, (QStringList{h + "\\NOMINAS", h + "\\CONTAB", h + "\\ARQUIVO"}));
    EXPECT_EQ(texto, h + "\\NOMINAS");
    EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());
}

// A wrong password keeps the dialog open for correction, focus on the server
// and the three values as typed; the right one lets the user go on. The
// server's name is typed: the search found nothing.
TEST_F(TesteFrmSQL, ConfirmarVerificaOLoginNoServidor)
{
    QTemporaryDir pasta;
    QString erro;
    const auto servidor = teste::ServidorTds::iniciar(pasta.path(), "contabilista", "C0ntas!", &erro);
    ASSERT_TRUE(servidor) << erro.toStdString();

    frmSQL dialogo;
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
    bool abertoAposErro = false;
    QWidget* focoAposErro = nullptr;
    DefinicoesLigacao aposErro;
    QList<CaixaMensagem::Mensagem> mensagensErro;
    frmSQL::aoMostrar([&](frmSQL& d) {
        QTest::keyClicks(d.cbServidores->lineEdit(), servidor->nomeServidor());
        QTest::keyClicks(d.Campo[0]->editor(), "contabilista");
        QTest::keyClicks(d.Campo[1]->editor(), "errada");
        d.Campo[1]->setFocus();
        d.btConf->click();
        abertoAposErro = d.isVisible();
        focoAposErro = d.focusWidget();
        aposErro = d.definicoes();
        mensagensErro = teste::RespostasTeste::mostradas();
        teste::RespostasTeste::limparMostradas();

        d.Campo[1]->setValor("C0ntas!");
        d.btConf->click();
    });
    dialogo.Mostra();

    EXPECT_TRUE(abertoAposErro);
    EXPECT_EQ(focoAposErro, dialogo.cbServidores);
    EXPECT_EQ(aposErro.servidor, servidor->nomeServidor());
    EXPECT_EQ(aposErro.utilizador, "contabilista");
    EXPECT_EQ(aposErro.password, "errada");
    ASSERT_EQ(mensagensErro.size(), 1);
    EXPECT_TRUE(mensagensErro[0].texto.startsWith("Erro 18456\r\n")) << mensagensErro[0].texto.toStdString();
    EXPECT_TRUE(
        mensagensErro[0].texto.contains("Não foi possível ligar ao servidor " + servidor->nomeServidor()))
        << mensagensErro[0].texto.toStdString();
    EXPECT_TRUE(mensagensErro[0].texto.contains(
        "o servidor recusou o início de sessão do utilizador \"contabilista\". "
        "Login failed for user 'contabilista'."))
        << mensagensErro[0].texto.toStdString();
    EXPECT_EQ(mensagensErro[0].icone, QMessageBox::Critical);
    EXPECT_EQ(mensagensErro[0].titulo, "Modelo 10");
    EXPECT_EQ(mensagensErro[0].botoes, QMessageBox::Ok);

    EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());
    EXPECT_FALSE(dialogo.isVisible());
    EXPECT_EQ(dialogo.Saida, 1);
    EXPECT_EQ(dialogo.definicoes().password, "C0ntas!");
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);  // the busy pointer is gone again
}

// Away from Windows, "Autenticação do Windows" with the fields left empty is
// the session's Kerberos ticket (support/DominioKerberos.h): without one, the
// dialog stays and says how to get one; with one, the login is checked on a
// server that checks the ticket, and nothing of it is kept.
TEST_F(TesteFrmSQL, AutenticacaoDoWindowsComOBilheteDaSessao)
{
    QString razao;
    const auto dominio = teste::DominioKerberos::daExecucao(&razao);
    if (!dominio) GTEST_SKIP() << razao.toStdString();
    const auto motor = teste::MotorTsql::doDominio(&razao);
    if (!motor) GTEST_SKIP() << razao.toStdString();
    QTemporaryDir pasta;
    const QString bilhetes = pasta.filePath("bilhetes");

    frmSQL dialogo;
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
    bool abertoSemBilhete = false;
    QList<CaixaMensagem::Mensagem> semBilhete;
    bool bilheteObtido = false;
    frmSQL::aoMostrar([&](frmSQL& d) {
        QTest::keyClicks(d.cbServidores->lineEdit(), motor->servidor());
        d.cbAutenticacao->setCurrentIndex(0);
        {
            const teste::SessaoKerberosNoProcesso sessao(dominio->ambiente(bilhetes));
            d.btConf->click();
        }
        abertoSemBilhete = d.isVisible();
        semBilhete = teste::RespostasTeste::mostradas();
        teste::RespostasTeste::limparMostradas();

        bilheteObtido = dominio->obterBilhete(bilhetes, dominio->conta()).ok();
        const teste::SessaoKerberosNoProcesso sessao(dominio->ambiente(bilhetes));
        d.btConf->click();
    });
    dialogo.Mostra();

    EXPECT_TRUE(abertoSemBilhete);
    ASSERT_EQ(semBilhete.size(), 1);
    // No number: the server was never asked.
    EXPECT_TRUE(semBilhete[0].texto.startsWith("Não foi possível ligar ao servidor " + motor->servidor()))
        << semBilhete[0].texto.toStdString();
    EXPECT_TRUE(semBilhete[0].texto.contains("não há bilhete Kerberos da sessão do Windows"))
        << semBilhete[0].texto.toStdString();
    ASSERT_TRUE(bilheteObtido);
    EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());
    EXPECT_EQ(dialogo.Saida, 1);
    const DefinicoesLigacao escolhidas = dialogo.definicoes();
    EXPECT_EQ(escolhidas.autenticacao, ModoAutenticacao::Windows);
    EXPECT_EQ(escolhidas.utilizador, "");
    EXPECT_EQ(escolhidas.password, "");
}

// A failure with no number of its own (here a server name left empty) shows
// its description alone, not "Erro 0"; the server box says what it takes.
TEST_F(TesteFrmSQL, FalhaSemNumeroMostraSoADescricao)
{
    frmSQL dialogo;
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
    QString dica;
    frmSQL::aoMostrar([&](frmSQL& d) {
        dica = d.cbServidores->toolTip();
        d.btConf->click();
        d.btSair->click();
    });
    dialogo.Mostra();

    const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_EQ(mostradas[0].texto, "Não foi indicado o servidor SQL Server.");
    for (const char* forma : {"SERVIDOR", "SERVIDOR\\INSTÂNCIA", "SERVIDOR,PORTA", "sqlite:PASTA"})
        EXPECT_TRUE(dica.contains(QString::fromUtf8(forma))) << dica.toStdString();
}

// "--configurar" proposes the stored server and login in the dialog, and the
// search does not take the proposed server away.
TEST_F(TesteFrmSQL, PropostasFicamNosCampos)
{
    frmSQL dialogo;
    dialogo.definirProcura(
        [](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{"OUTRO\\SQL"}; });
    DefinicoesLigacao vistas;
    frmSQL::aoMostrar([&](frmSQL& d) {
        vistas = d.definicoes();
        d.btSair->click();
    });
    dialogo.Mostra({"GUARDADO,1433", "ana", "segredo"});
    EXPECT_EQ(vistas.servidor, "GUARDADO,1433");
    EXPECT_EQ(vistas.utilizador, "ana");
    EXPECT_EQ(vistas.password, "");
}

// The dialog is on the screen while the search runs: a server typed meanwhile
// is not taken away when the list fills.
TEST_F(TesteFrmSQL, OQueSeEscreveDuranteAPesquisaFica)
{
    frmSQL dialogo;
    dialogo.definirProcura([&dialogo](const OpcoesDescoberta&) -> Resultado<QStringList> {
        dialogo.cbServidores->setEditText("sqlite:C:\\amostra");
        return QStringList{"OUTRO\\SQL"};
    });
    QString texto;
    int encontrados = 0;
    frmSQL::aoMostrar([&](frmSQL& d) {
        texto = d.cbServidores->currentText();
        encontrados = d.cbServidores->count();
        d.btSair->click();
    });
    dialogo.Mostra();
    EXPECT_EQ(texto, "sqlite:C:\\amostra");
    EXPECT_EQ(encontrados, 1);
}

// How to log in, as SQL Server's own tools ask it. A Windows login on
// Windows is the signed-in user's: the fields show who, take no typing, and
// nothing is kept as a name or password; what was typed comes back with a
// SQL Server login. Elsewhere it is a domain account, typed with its domain.
// The stored choice is proposed.
TEST_F(TesteFrmSQL, AutenticacaoDoWindowsOuDoSqlServer)
{
    frmSQL dialogo;
    dialogo.definirProcura([](const OpcoesDescoberta&) -> Resultado<QStringList> { return QStringList{}; });
    bool ativos = true;
    QString mostrado, dica;
    DefinicoesLigacao comWindows, devolta;
    frmSQL::aoMostrar([&](frmSQL& d) {
        QTest::keyClicks(d.Campo[0]->editor(), "contabilista");
        QTest::keyClicks(d.Campo[1]->editor(), "C0ntas!");
        d.cbAutenticacao->setCurrentIndex(0);
        ativos = d.Campo[0]->isEnabled() && d.Campo[1]->isEnabled();
        mostrado = d.Campo[0]->valor();
        dica = d.Campo[0]->editor()->placeholderText();
        comWindows = d.definicoes();
        d.cbAutenticacao->setCurrentIndex(1);
        devolta = d.definicoes();
        d.btSair->click();
    });
    dialogo.Mostra();

    EXPECT_EQ(comWindows.autenticacao, ModoAutenticacao::Windows);
    if (loginWindowsDaSessao()) {
        EXPECT_FALSE(ativos);
        EXPECT_EQ(mostrado, utilizadorSessaoWindows());
        EXPECT_TRUE(mostrado.contains(u'\\')) << mostrado.toStdString();
        EXPECT_EQ(comWindows.utilizador, "");
        EXPECT_EQ(comWindows.password, "");
    } else {
        EXPECT_TRUE(ativos);
        EXPECT_EQ(mostrado, "contabilista");
        EXPECT_EQ(dica, "DOMINIO\\utilizador");
        EXPECT_EQ(comWindows.password, "C0ntas!");
    }
    EXPECT_EQ(devolta.autenticacao, ModoAutenticacao::SqlServer);
    EXPECT_EQ(devolta.utilizador, "contabilista");
    EXPECT_EQ(devolta.password, "C0ntas!");

    DefinicoesLigacao guardadas{"GUARDADO,1433", "GABINETE\\ana", "segredo"};
    guardadas.autenticacao = ModoAutenticacao::Windows;
    QString proposta;
    frmSQL::aoMostrar([&](frmSQL& d) {
        proposta = d.cbAutenticacao->currentText();
        d.btSair->click();
    });
    dialogo.Mostra(guardadas);
    EXPECT_EQ(proposta, "Autenticação do Windows");
}

}  // namespace
}  // namespace m10
