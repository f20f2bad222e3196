#include "controls/CaixaMensagem.h"
#include "gui/frmImportacao.h"
#include "gui/frmSQL.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/definicoes/ProtecaoPassword.h"
#include "platform/motores/CodificadorTexto.h"
#include "startup/mod_main.h"
#include "support/BasePagamentos.h"
#include "support/RespostasTeste.h"
#include "support/ServidorTeste.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace m10 {
namespace {

QString descodificado(const QString& caminho, const QString& chave)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    const Resultado<QString> bruto = ficheiro.LerValor("SQL", chave);
    if (!bruto) return "<ilegível>";
    const Resultado<QString> texto =
        chave == "PassWord" ? ProtecaoPassword::Abrir(*bruto) : CodificadorTexto::Descodificar(*bruto);
    return texto ? *texto : "<ilegível>";
}

// A program folder and a folder of two company databases served by the
// embedded engine; discovery asks a loopback responder of the test's own.
class TesteIniciaAplicacao : public testing::Test {
protected:
    void SetUp() override
    {
        teste::RespostasTeste::ativar();
        ASSERT_TRUE(teste::criarBasePagamentos(dados.filePath("EMPA.db"), {}).ok());
        ASSERT_TRUE(teste::criarBasePagamentos(dados.filePath("EMPB.db"), {}).ok());
        servidor = "sqlite:" + dados.path();
        caminho = caminhoConfiguracao(programa.path());

        QString erro;
        respondedor = teste::RespondedorSsrp::iniciar({{"NOMINAS", 1433}}, &erro);
        ASSERT_TRUE(respondedor) << erro.toStdString();
        OpcoesDescoberta descoberta;
        descoberta.anfitrioes = {QHostAddress(respondedor->endereco())};
        opcoes.pastaPrograma = programa.path();
        opcoes.descoberta = descoberta;
        opcoes.executar = [this](frmImportacao& janela) {
            ++janelas;
            titulo = janela.windowTitle();
            visivel = janela.isVisible();
            for (int i = 0; i < janela.Lista->count(); ++i) bases.append(janela.Lista->item(i)->text());
            return 0;
        };
    }
    void TearDown() override
    {
        frmSQL::aoMostrar({});
        teste::RespostasTeste::desativar();
    }

    void gravar(const QString& chave, const QString& texto)
    {
        FicheiroConfiguracao ficheiro;
        ficheiro.DefinirFicheiro(caminho);
        ASSERT_TRUE(ficheiro.GravarValor("SQL", chave, CodificadorTexto::Codificar(texto)).ok());
    }

    QTemporaryDir programa;
    QTemporaryDir dados;
    QString servidor;
    QString caminho;
    std::unique_ptr<teste::RespondedorSsrp> respondedor;
    OpcoesArranque opcoes;

    int janelas = 0;
    QString titulo;
    bool visivel = false;
    QStringList bases;
};

// First start: the dialog offers what the network announced, the user types
// the server, confirms, and the main window lists that server's databases;
// the three answers are stored.
TEST_F(TesteIniciaAplicacao, PrimeiroArranquePerguntaGuardaEAbreAJanela)
{
    int dialogos = 0;
    QString oferecido;
    frmSQL::aoMostrar([&](frmSQL& d) {
        ++dialogos;
        oferecido = d.cbServidores->currentText();
        d.cbServidores->setEditText(servidor);
        d.Campo[0]->setValor("gestor");
        d.btConf->click();
    });

    EXPECT_EQ(IniciaAplicacao(opcoes), 0);

    EXPECT_EQ(dialogos, 1);
    EXPECT_EQ(oferecido, respondedor->endereco() + "\\NOMINAS");
    EXPECT_EQ(descodificado(caminho, "Servidor"), servidor);
    EXPECT_EQ(descodificado(caminho, "UserName"), "gestor");
    EXPECT_EQ(descodificado(caminho, "PassWord"), "");
    EXPECT_EQ(janelas, 1);
    EXPECT_EQ(titulo, "Modelo 10");
    EXPECT_TRUE(visivel);
    EXPECT_EQ(bases, (QStringList{"EMPA", "EMPB"}));
    EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());
}

// Leaving the first question, by "&Sair" or through the frame, ends the
// program quietly and stores nothing; the next start asks again.
TEST_F(TesteIniciaAplicacao, DesistirNoPrimeiroArranqueTerminaSemGuardar)
{
    const std::function<void(frmSQL&)> saidas[] = {
        [](frmSQL& d) { d.btSair->click(); },
        [](frmSQL& d) { d.close(); },
    };
    for (const auto& sair : saidas) {
        frmSQL::aoMostrar([&](frmSQL& d) {
            d.cbServidores->setEditText(servidor);
            sair(d);
        });
        EXPECT_EQ(IniciaAplicacao(opcoes), 0);
        EXPECT_FALSE(QFile::exists(caminho));
        EXPECT_EQ(janelas, 0);
    }
}

// With a server stored nothing is asked, even with no user name.
TEST_F(TesteIniciaAplicacao, ServidorGuardadoAbreDirectamente)
{
    gravar("Servidor", servidor);
    gravar("UserName", "");
    int dialogos = 0;
    frmSQL::aoMostrar([&](frmSQL& d) {
        ++dialogos;
        d.btSair->click();
    });

    EXPECT_EQ(IniciaAplicacao(opcoes), 0);
    EXPECT_EQ(dialogos, 0);
    EXPECT_EQ(bases, (QStringList{"EMPA", "EMPB"}));
}

// A stored server that no longer answers: the listing's message, and the
// program ends with a failure status without waiting for the user.
TEST_F(TesteIniciaAplicacao, ServidorQueJaNaoServeTermina)
{
    gravar("Servidor", "sqlite:" + dados.filePath("desaparecida"));
    EXPECT_NE(IniciaAplicacao(opcoes), 0);
    EXPECT_EQ(janelas, 0);
    const auto mostradas = teste::RespostasTeste::mostradas();
    ASSERT_EQ(mostradas.size(), 1);
    EXPECT_TRUE(mostradas[0].texto.startsWith("Situação Anómala")) << mostradas[0].texto.toStdString();
}

// Settings that cannot be read or stored: a message that says which file,
// and the program ends with a failure status.
TEST_F(TesteIniciaAplicacao, FicheiroIlegivelOuImpossivelDeGravarTermina)
{
    {
        FicheiroConfiguracao ficheiro;
        ficheiro.DefinirFicheiro(caminho);
        ASSERT_TRUE(ficheiro.GravarValor("SQL", "Servidor", "SRV01").ok());  // not transformed
        int dialogos = 0;
        frmSQL::aoMostrar([&](frmSQL&) { ++dialogos; });
        EXPECT_NE(IniciaAplicacao(opcoes), 0);
        EXPECT_EQ(dialogos, 0);
    }
    {
        opcoes.pastaPrograma = programa.filePath("nao-existe");
        frmSQL::aoMostrar([&](frmSQL& d) {
            d.cbServidores->setEditText(servidor);
            d.btConf->click();
        });
        EXPECT_NE(IniciaAplicacao(opcoes), 0);
    }
    EXPECT_EQ(janelas, 0);
    const auto mostradas = teste::RespostasTeste::mostradas();
    ASSERT_EQ(mostradas.size(), 2);
    EXPECT_TRUE(mostradas[0].texto.contains("\"Servidor\"")) << mostradas[0].texto.toStdString();
    EXPECT_TRUE(mostradas[0].texto.contains(QDir::toNativeSeparators(caminho)));
    EXPECT_TRUE(mostradas[1].texto.startsWith("Não foi possível gravar o ficheiro de configuração"))
        << mostradas[1].texto.toStdString();
    for (const auto& m : mostradas) EXPECT_EQ(m.icone, QMessageBox::Critical);
}

// Without a hook the program lives in the application's event loop until the
// main window is closed.
TEST_F(TesteIniciaAplicacao, FecharAJanelaTerminaOPrograma)
{
    gravar("Servidor", servidor);
    opcoes.executar = nullptr;
    bool fechada = false;
    QTimer fechar;  // once the main window shows: the start may run events while it connects
    QObject::connect(&fechar, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (!fechada && qobject_cast<frmImportacao*>(w) && w->isVisible()) fechada = w->close();
        }
    });
    fechar.start(10);
    QTimer guarda;  // should closing not end the loop, the test fails rather than hang
    guarda.setSingleShot(true);
    QObject::connect(&guarda, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    guarda.start(10000);

    EXPECT_EQ(IniciaAplicacao(opcoes), 0);
    EXPECT_TRUE(fechada);
}

}  // namespace
}  // namespace m10
