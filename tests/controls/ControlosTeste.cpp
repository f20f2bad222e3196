// The input field, the validation before the focus moves, and the seams of
// the message box and the file dialog.

#include "controls/BotaoPequeno.h"
#include "controls/CaixaMensagem.h"
#include "controls/CampoEntrada.h"
#include "controls/Validacao.h"
#include "support/Interacao.h"
#include "support/RespostasTeste.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace m10 {
namespace {

// Clicks as a person does: through the window, so that the application's
// event filters see the press before the widget gets the focus.
using teste::clicar;
using teste::teclar;

// Two fields, a list and buttons; field 0 refuses to be left while empty.
class JanelaValidacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        instalarValidacao();
        auto* disposicao = new QVBoxLayout(&janela);
        ano = new CampoEntrada(0);
        outro = new CampoEntrada(1);
        lista = new QListWidget;
        lista->setSelectionMode(QAbstractItemView::MultiSelection);
        lista->addItems({"EMPA", "EMPB"});
        confirmar = new QPushButton("&Confirmar");
        cancelar = new QPushButton("C&ancelar");
        naoCausaValidacao(cancelar);
        for (QWidget* w : std::initializer_list<QWidget*>{ano, outro, lista, confirmar, cancelar}) {
            disposicao->addWidget(w);
        }
        QObject::connect(ano, &CampoEntrada::Validar, [this](int indice, bool& recusar) {
            indicesValidados.append(indice);
            recusar = ano->valor().isEmpty();
        });
        QObject::connect(outro, &CampoEntrada::Validar,
                         [this](int indice, bool&) { indicesValidados.append(indice); });
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
        ano->setFocus();
        QApplication::processEvents();
    }

    QWidget janela;
    CampoEntrada* ano = nullptr;
    CampoEntrada* outro = nullptr;
    QListWidget* lista = nullptr;
    QPushButton* confirmar = nullptr;
    QPushButton* cancelar = nullptr;
    QList<int> indicesValidados;
};

TEST_F(JanelaValidacao, AClickOnAValidatingButtonWaitsForTheFieldAndIsLostWhenItRefuses)
{
    QSignalSpy cliques(confirmar, &QPushButton::clicked);
    clicar(confirmar);
    EXPECT_EQ(indicesValidados, QList<int>{0});
    EXPECT_EQ(cliques.count(), 0);
    EXPECT_TRUE(ano->editor()->hasFocus());

    ano->setValor("2020");
    clicar(confirmar);
    EXPECT_EQ(indicesValidados, (QList<int>{0, 0}));
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_TRUE(confirmar->hasFocus());
}

TEST_F(JanelaValidacao, AButtonThatDoesNotCauseValidationActsWhileTheFieldIsInvalid)
{
    QSignalSpy cliques(cancelar, &QPushButton::clicked);
    clicar(cancelar);
    EXPECT_TRUE(indicesValidados.isEmpty());
    EXPECT_EQ(cliques.count(), 1);

    ano->setFocus();
    teclar(&janela, Qt::Key_A, Qt::AltModifier);
    EXPECT_TRUE(cliques.wait(1000));
    EXPECT_TRUE(indicesValidados.isEmpty());
}

TEST_F(JanelaValidacao, AnAccessKeyValidatesFirst)
{
    QSignalSpy cliques(confirmar, &QPushButton::clicked);
    teclar(&janela, Qt::Key_C, Qt::AltModifier);
    QTest::qWait(300);
    EXPECT_EQ(indicesValidados, QList<int>{0});
    EXPECT_EQ(cliques.count(), 0);
    EXPECT_TRUE(ano->editor()->hasFocus());

    ano->setValor("2020");
    teclar(&janela, Qt::Key_C, Qt::AltModifier);
    EXPECT_TRUE(cliques.wait(1000));
}

TEST_F(JanelaValidacao, TabAndClicksBetweenFieldsValidate)
{
    teclar(&janela, Qt::Key_Tab);
    clicar(outro);
    EXPECT_EQ(indicesValidados, (QList<int>{0, 0}));
    EXPECT_TRUE(ano->editor()->hasFocus());

    ano->setValor("2020");
    teclar(&janela, Qt::Key_Tab);
    EXPECT_TRUE(outro->editor()->hasFocus());
    // Leaving the second field raises its own index; going back is allowed.
    teclar(&janela, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(indicesValidados, (QList<int>{0, 0, 0, 1}));
    EXPECT_TRUE(ano->editor()->hasFocus());
}

TEST_F(JanelaValidacao, ARefusedClickOnTheListChangesNoChoice)
{
    const QRect linha = lista->visualItemRect(lista->item(0));
    // A first click, accepted, chooses EMPA and leaves the list holding a
    // pressed entry; a later refused press must not turn its release into
    // a click on the same entry.
    ano->setValor("2020");
    clicar(lista->viewport(), linha.center());
    ASSERT_TRUE(lista->item(0)->isSelected());
    QSignalSpy cliquesLista(lista, &QListWidget::itemClicked);

    ano->setFocus();
    ano->setValor("");
    clicar(lista->viewport(), linha.center());
    EXPECT_TRUE(lista->item(0)->isSelected());
    EXPECT_EQ(cliquesLista.count(), 0);
    EXPECT_TRUE(ano->editor()->hasFocus());
}

// After a message box the window may not be active again when the next
// press arrives; the field it will give the focus back to still validates.
TEST_F(JanelaValidacao, AnInactiveWindowStillValidatesTheFieldThatWillBeLeft)
{
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    ASSERT_EQ(janela.focusWidget(), ano->editor());

    QSignalSpy cliques(confirmar, &QPushButton::clicked);
    clicar(confirmar);
    EXPECT_EQ(indicesValidados, QList<int>{0});
    EXPECT_EQ(cliques.count(), 0);
}

TEST_F(JanelaValidacao, APressOnAPlaceThatTakesNoFocusDoesNotValidate)
{
    clicar(&janela, QPoint(1, 1));
    EXPECT_TRUE(indicesValidados.isEmpty());
    outro->setEnabled(false);
    clicar(outro);
    EXPECT_TRUE(indicesValidados.isEmpty());
}

TEST(CampoEntrada, TypingKeepsToTheLengthAndTheFormatButTheProgramSetsAnyText)
{
    CampoEntrada campo;
    campo.setFormatoCampo(1);
    campo.setMaxlength(4);
    QTest::keyClicks(campo.editor(), "2a0-1 95");
    EXPECT_EQ(campo.valor(), "2019");

    CampoEntrada caminho;
    caminho.setMaxlength(200);
    const QString longo = "/pasta/" + QString(250, 'x') + ".txt";
    caminho.setValor(longo);
    EXPECT_EQ(caminho.valor(), longo);
    caminho.setValor("");
    EXPECT_EQ(caminho.valor(), "");
}

TEST(CampoEntrada, TypeTwoHidesTheText)
{
    CampoEntrada campo;
    EXPECT_EQ(campo.editor()->echoMode(), QLineEdit::Normal);
    campo.setTipoCampo(2);
    EXPECT_EQ(campo.editor()->echoMode(), QLineEdit::Password);
}

TEST(BotaoPequeno, ReportsItsIndex)
{
    BotaoPequeno botao(1);
    QSignalSpy cliques(&botao, &BotaoPequeno::Clicado);
    botao.click();
    ASSERT_EQ(cliques.count(), 1);
    EXPECT_EQ(cliques.at(0).at(0).toInt(), 1);
    EXPECT_EQ(botao.text(), "...");
}

TEST(CaixaMensagem, TestModeRecordsAndAnswersInTurnThenWithTheDefault)
{
    teste::RespostasTeste::ativar();
    teste::RespostasTeste::definirProximaResposta(QMessageBox::Cancel);
    const CaixaMensagem::Mensagem pergunta{QMessageBox::Information, "Informação", "Continuar?",
                                           QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok};
    EXPECT_EQ(CaixaMensagem::mostrar(nullptr, pergunta), QMessageBox::Cancel);
    EXPECT_EQ(CaixaMensagem::mostrar(nullptr, pergunta), QMessageBox::Ok);
    const CaixaMensagem::Mensagem simNao{QMessageBox::Question, "Informação", "Sim?",
                                         QMessageBox::Yes | QMessageBox::No};
    EXPECT_EQ(CaixaMensagem::mostrar(nullptr, simNao), QMessageBox::Yes);
    ASSERT_EQ(teste::RespostasTeste::mostradas().size(), 3);
    EXPECT_EQ(teste::RespostasTeste::mostradas().at(2).texto, "Sim?");
    teste::RespostasTeste::desativar();
}

TEST(DialogoFicheiro, TestAnswersAreUsedOnceThenTheDialogCancels)
{
    teste::RespostasTeste::ativar();
    teste::RespostasTeste::definirProximoFicheiro("/tmp/m10.txt");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, {"/tmp", "(*.txt) (*.txt)"}), "/tmp/m10.txt");
    EXPECT_EQ(teste::RespostasTeste::ultimoPedido()->filtro, "(*.txt) (*.txt)");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, {}), "");
    teste::RespostasTeste::desativar();
}

// A folder chooser is answered only with a folder, a file dialog only with a
// file: a window that asks for the wrong kind gets nothing.
TEST(DialogoFicheiro, TestAnswersGoToTheirOwnKind)
{
    teste::RespostasTeste::ativar();
    DialogoFicheiro::Pedido pasta;
    pasta.pasta = true;
    teste::RespostasTeste::definirProximoFicheiro("/tmp/m10.txt");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, pasta), "");
    EXPECT_TRUE(teste::RespostasTeste::ultimoPedido()->pasta);
    teste::RespostasTeste::definirProximaPasta("/tmp/declaracoes");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, {}), "/tmp/m10.txt");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, pasta), "/tmp/declaracoes");
    EXPECT_EQ(DialogoFicheiro::abrir(nullptr, pasta), "");
    teste::RespostasTeste::desativar();
}

// The real chooser in folder mode: it shows folders only, opens where it is
// told, and gives back the folder chosen.
TEST(DialogoFicheiro, TheRealFolderChooserGivesAFolder)
{
    teste::RespostasTeste::desativar();
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    ASSERT_TRUE(QDir(raiz.path()).mkdir("declaracoes"));
    QString titulo, aberta;
    bool soPastas = false;
    QTimer vigia;
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        auto* dialogo = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialogo) return;
        titulo = dialogo->windowTitle();
        aberta = dialogo->directory().absolutePath();
        soPastas =
            dialogo->fileMode() == QFileDialog::Directory && dialogo->testOption(QFileDialog::ShowDirsOnly);
        // Opened, not selected: a selection waits for the folder's listing,
        // which comes from another thread whenever it comes.
        dialogo->setDirectory(QDir(raiz.path()).filePath("declaracoes"));
        static_cast<QDialog*>(dialogo)->accept();  // QFileDialog hides it, not its checks
    });
    vigia.start(20);
    DialogoFicheiro::Pedido pedido;
    pedido.pasta = true;
    pedido.titulo = "Pasta das declarações";
    pedido.pastaInicial = raiz.path();
    const QString escolhida = DialogoFicheiro::abrir(nullptr, pedido);
    vigia.stop();

    EXPECT_EQ(titulo, "Pasta das declarações");
    EXPECT_EQ(aberta, QDir(raiz.path()).absolutePath());
    EXPECT_TRUE(soPastas);
    EXPECT_EQ(QDir(escolhida).absolutePath(), QDir(raiz.path()).absoluteFilePath("declaracoes"));
}

}  // namespace
}  // namespace m10
