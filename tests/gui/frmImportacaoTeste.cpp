// The main window: loading, the checks of its fields, its messages, the
// company list and the file chooser.

#include "JanelaPrincipal.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/LerFicheiro.h"
#include "support/RespostasTeste.h"

#include <QDir>
#include <QFileDialog>
#include <QPushButton>
#include <QTcpServer>

namespace m10::teste {
namespace {

// The two texts the window's checks show: ValorInvalido when the year is refused, and
// NadaEscolhido when confirming gets past the year but no company is chosen, as the year-range
// test below tells apart.
const QString ValorInvalido = QStringLiteral("Valor inválido!");
const QString NadaEscolhido = QStringLiteral("Deve selecionar pelo menos uma empresa!");

// Fixture with a window that has loaded a server holding two company databases. EMPA gets the
// first company's data and EMPB the second's.
class JanelaCarregada : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        criarBase("EMPA", empresaA());
        criarBase("EMPB", empresaB());
        // Opened last: the window lists the server's databases while it loads, so both must exist
        // before this call.
        abrirJanela();
    }

    // All that ValidaCampos asks for, so that only the year can stop a run.
    void preencherCampos()
    {
        // Any non-empty text passes for fields 2 to 5. The later test accepts "12" and "abc", so
        // "1" is enough, and the file need not exist.
        janela->Campo[1]->setValor(pasta.filePath("m10.txt"));
        for (int i = 2; i <= 5; ++i) janela->Campo[i]->setValor("1");
    }
};

TEST_F(JanelaCarregada, StartsWithLastYearEverythingElseEmptyAndTheServersDatabasesInItsOrder)
{
    // The proposed year is the one before the clock's year. The first-of-January test below shows
    // 2026-01-01 giving 2025.
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(janela->Campo[i]->valor(), "") << i;
    // The path field is disabled: it can only be filled through the file button, btFx1.
    EXPECT_FALSE(janela->Campo[1]->isEnabled());
    // The entries come in the order the server lists its databases, with EMPA before EMPB.
    ASSERT_EQ(janela->Lista->count(), 2);
    EXPECT_EQ(janela->Lista->item(0)->text(), "EMPA");
    EXPECT_EQ(janela->Lista->item(1)->text(), "EMPB");
    EXPECT_TRUE(escolhidas().isEmpty());
}

// The path cannot be typed in, but it is the value to check before
// confirming: drawn as any other text, not greyed out.
TEST_F(JanelaCarregada, TheChosenPathIsReadableThoughNotEditable)
{
    EXPECT_FALSE(janela->Campo[1]->isEnabled());
    // A disabled field's text colour equal to the active one means the path is painted like
    // editable text.
    const QPalette paleta = janela->Campo[1]->editor()->palette();
    EXPECT_EQ(paleta.color(QPalette::Disabled, QPalette::Text),
              paleta.color(QPalette::Active, QPalette::Text));
}

// Uses the base fixture so the clock can be set before the window opens.
TEST_F(JanelaPrincipal, OnTheFirstDayOfAYearTheYearJustEndedIsProposed)
{
    relogio.data = QDate(2026, 1, 1);
    abrirJanela();
    EXPECT_EQ(janela->Campo[0]->valor(), "2025");
}

TEST_F(JanelaPrincipal, AServerThatCannotListEndsTheLoadWithTheAnomalyMessage)
{
    // A folder that is not there, and a SQL Server port where nothing listens.
    QString portaFechada;
    {
        // listen() with no port picks a free one. The server closes when the block ends, leaving a
        // port where nothing listens.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        portaFechada = QStringLiteral("127.0.0.1,%1").arg(livre.serverPort());
    }
    // Two ways a listing fails: a sqlite folder that does not exist, and a host,port server that
    // refuses the connection.
    for (const QString& servidor : {QStringLiteral("sqlite:") + pasta.filePath("nao-existe"), portaFechada}) {
        SCOPED_TRACE(servidor.toStdString());
        // Cleared each round so that the count checked below covers only this server.
        teste::RespostasTeste::limparMostradas();
        const DefinicoesLigacao definicoes{servidor, {}, {}};
        // The listing's own failure text is fetched first, so the window's message is compared
        // against exactly the same description.
        const Resultado<QStringList> esperado = listarBasesDados(definicoes);
        ASSERT_FALSE(esperado.ok());
        // Named as the clerk knows it: the folder as the system writes it, or the server.
        const QString nomeado =
            servidor == portaFechada ? servidor : QDir::toNativeSeparators(pasta.filePath("nao-existe"));
        EXPECT_TRUE(esperado.falha().descricao.contains(nomeado)) << esperado.falha().descricao.toStdString();

        frmImportacao falhada(definicoes, relogio);
        // carregar() returns false and shows exactly one box, an information box with only OK.
        EXPECT_FALSE(falhada.carregar());
        ASSERT_EQ(teste::RespostasTeste::mostradas().size(), 1);
        const CaixaMensagem::Mensagem m = teste::RespostasTeste::mostradas().first();
        EXPECT_EQ(m.texto, QString("Situação Anómala\n\rErro: ") + esperado.falha().descricao +
                               "\nPara escolher outro servidor, inicie o programa com --configurar.");
        EXPECT_EQ(m.titulo, "Informação");
        EXPECT_EQ(m.icone, QMessageBox::Information);
        EXPECT_EQ(m.botoes, QMessageBox::Ok);
    }
}

TEST_F(JanelaCarregada, TabFollowsTheWindowsKeyboardOrder)
{
    // Field 1 is absent because a disabled field takes no focus. The fields come in the order 2,
    // 4, 5, 3, then the year last.
    const QList<QWidget*> esperados = {janela->Lista,    janela->btConf,   janela->btCancelar,
                                       janela->btSair,   janela->Campo[2], janela->Campo[4],
                                       janela->Campo[5], janela->Campo[3], janela->Campo[0]};
    for (QWidget* esperado : esperados) {
        teclar(Qt::Key_Tab);
        QWidget* foco = QApplication::focusWidget();
        // The focus may sit on a child of the expected widget, such as a field's inner editor,
        // which counts as a match.
        EXPECT_TRUE(foco == esperado || esperado->isAncestorOf(foco))
            << "esperado " << esperado->metaObject()->className() << ", foco em "
            << (foco ? foco->metaObject()->className() : "nada");
    }
    EXPECT_TRUE(mensagens().isEmpty());
}

// One year as typed, and whether confirming gets past the year check with it.
struct CasoAno {
    const char* ano;
    bool aceite;
};

// Stable test names ("Ano2010", "AnoVazio"), not a dump of the struct's
// bytes, which holds an address and changes from run to run.
std::string nomeCasoAno(const ::testing::TestParamInfo<CasoAno>& caso)
{
    // "2010" becomes "Ano2010". The empty year, which would otherwise leave the name as just
    // "Ano", gets "AnoVazio".
    return *caso.param.ano ? std::string("Ano") + caso.param.ano : std::string("AnoVazio");
}

// Index 0 is only there to build the TestParamInfo; the printed name depends on the year alone.
void PrintTo(const CasoAno& caso, std::ostream* saida)
{
    *saida << nomeCasoAno({caso, 0});
}

class AnoNaJanela : public JanelaCarregada, public ::testing::WithParamInterface<CasoAno> {};

// Confirming with nothing chosen says so without touching anything: the
// message tells whether the year let the press through.
TEST_P(AnoNaJanela, TheYearMustBeWithinItsRangeBeforeConfirming)
{
    // With every other field filled, only the year or the lack of a chosen company can stop
    // confirming.
    preencherCampos();
    janela->Campo[0]->setValor(GetParam().ano);
    clicar(janela->btConf);
    if (GetParam().aceite) {
        EXPECT_EQ(mensagens(), QStringList{NadaEscolhido});
    } else {
        EXPECT_EQ(mensagens(), QStringList{ValorInvalido});
        // A refused year gets the focus back and keeps its typed value rather than being reset.
        EXPECT_EQ(campoComFoco(), 0);
        EXPECT_EQ(janela->Campo[0]->valor(), GetParam().ano);
    }
}

// Each bound is accepted, 2010 and 2099, and the year just past each bound is refused, 2009 and
// 2100. The empty year and "0" are refused too.
INSTANTIATE_TEST_SUITE_P(Limites, AnoNaJanela,
                         ::testing::Values(CasoAno{"2010", true}, CasoAno{"2099", true},
                                           CasoAno{"2009", false}, CasoAno{"2100", false}, CasoAno{"", false},
                                           CasoAno{"0", false}),
                         nomeCasoAno);

// Four attempts to leave the invalid year: Tab, a click on field 2, a click on a list entry, and
// Alt+C.
TEST_F(JanelaCarregada, AnInvalidYearHoldsTheFocusAgainstTabClicksAndAccessKeys)
{
    janela->Campo[0]->setValor("2100");
    teclar(Qt::Key_Tab);
    clicar(janela->Campo[2]);
    clicarEntrada(0);
    teclar(Qt::Key_C, Qt::AltModifier);
    // An access key clicks a moment later, so the test waits before counting messages.
    QTest::qWait(200);
    // One message per attempt. The focus stays on the year, and the list click chose no company.
    EXPECT_EQ(mensagens(), QStringList(4, ValorInvalido));
    EXPECT_EQ(campoComFoco(), 0);
    EXPECT_TRUE(escolhidas().isEmpty());
}

TEST_F(JanelaCarregada, LeavingAnyOtherFieldNeverComplains)
{
    // Fields 2 and 3 are left while empty, and no message appears: leaving is checked only for the
    // year.
    janela->Campo[2]->setFocus();
    teclar(Qt::Key_Tab);
    clicar(janela->Campo[3]);
    clicar(janela->Campo[0]);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(campoComFoco(), 0);
}

TEST_F(JanelaCarregada, CancelAndTheFileButtonWorkWhileTheYearIsInvalid)
{
    // 1999 is below 2010, so the year is invalid for the whole test.
    janela->Campo[0]->setValor("1999");
    teste::RespostasTeste::definirProximoFicheiro(pasta.filePath("m10.txt"));
    clicar(janela->btFx1);
    // The chosen path is shown with the system's separators.
    EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(pasta.filePath("m10.txt")));

    janela->Campo[0]->setFocus();
    janela->Campo[2]->setValor("501234567");
    // Cancel is pressed while the focus sits on the invalid year. It shows nothing and puts back
    // the proposed year, clearing the path and field 2.
    clicar(janela->btCancelar);
    EXPECT_TRUE(mensagens().isEmpty());
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_EQ(janela->Campo[1]->valor(), "");
    EXPECT_EQ(janela->Campo[2]->valor(), "");

    janela->Campo[0]->setValor("1999");
    janela->Campo[0]->setFocus();
    // Alt+A does the same as the Cancel click above: the year returns to 2024 with no message.
    teclar(Qt::Key_A, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_TRUE(mensagens().isEmpty());
}

// The file button does not check the year, but neither may it take the focus
// from the year: confirming or leaving afterwards must still meet the check.
TEST_F(JanelaCarregada, TheFileButtonLetsNoInvalidYearThrough)
{
    preencherCampos();
    janela->Campo[0]->setValor("2100");
    teste::RespostasTeste::definirProximoFicheiro(pasta.filePath("m10.txt"));
    clicar(janela->btFx1);
    ASSERT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(pasta.filePath("m10.txt")));
    // Choosing a file leaves the focus on the year, so the next attempt to leave still meets the
    // check.
    EXPECT_EQ(campoComFoco(), 0);

    clicar(janela->btConf);
    teclar(Qt::Key_Tab);
    clicar(janela->btSair);
    // Confirm, Tab and Exit are each refused, one message apiece. Exit does not end the program,
    // so terminado stays 0.
    EXPECT_EQ(mensagens(), QStringList(3, ValorInvalido));
    EXPECT_EQ(terminado, 0);
    EXPECT_EQ(campoComFoco(), 0);
}

TEST_F(JanelaCarregada, ExitWaitsForTheYearThenEndsAtOnce)
{
    janela->Campo[0]->setValor("2100");
    // Exit is tried by a click and by Alt+S, and both are refused while the year is 2100.
    clicar(janela->btSair);
    teclar(Qt::Key_S, Qt::AltModifier);
    QTest::qWait(200);
    EXPECT_EQ(terminado, 0);
    EXPECT_EQ(mensagens(), QStringList(2, ValorInvalido));

    // Cleared so that the valid-year attempt is judged on its own messages.
    teste::RespostasTeste::limparMostradas();
    janela->Campo[0]->setValor("2024");
    clicar(janela->btSair);
    // With a valid year a single click ends the program: terminado counts one end, with no
    // message.
    EXPECT_EQ(terminado, 1);
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(JanelaCarregada, MissingFieldsAreNamedInOrderEachTakingTheFocusAfterItsMessage)
{
    // The focus as each message appears: the previous check has moved it.
    QList<int> focoAoMostrar;
    // Records which field has the focus at the moment each message box is shown.
    teste::RespostasTeste::aoMostrar(
        [&](const CaixaMensagem::Mensagem&) { focoAoMostrar.append(campoComFoco()); });

    bool ok = true;
    // Called directly, ValidaCampos sets its out-parameter to false and names every empty field in
    // field order.
    janela->ValidaCampos(ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(mensagens(),
              (QStringList{"Deve selecionar um ficheiro!", "Deve introduzir o NIF!",
                           "Deve introduzir a Repartição de Finanças!", "Deve introduzir o NIF do TOC!",
                           "Deve introduzir o NIF do Representante Legal!"}));
    // Field 1 is disabled and cannot take the focus, so the second message still finds it on 0.
    // From then on each message finds the previously named field focused, and the last leaves the
    // focus on 5.
    EXPECT_EQ(focoAoMostrar, (QList<int>{0, 0, 2, 3, 4}));
    EXPECT_EQ(campoComFoco(), 5);

    // Through the button: only the file and the company's number missing.
    janela->Campo[0]->setFocus();
    // Choosing EMPA fills the empty fields 2 to 5. Field 2 is then emptied, and 4 and 5 are given
    // non-numeric text.
    clicarEntrada(0);
    janela->Campo[2]->setValor("");
    janela->Campo[4]->setValor("12");
    janela->Campo[5]->setValor("abc");
    teste::RespostasTeste::limparMostradas();
    // Taken after the choice, so it can show that a refused confirm changes no parameter.
    const QStringList antes = parametros();
    clicar(janela->btConf);
    EXPECT_EQ(mensagens(), (QStringList{"Deve selecionar um ficheiro!", "Deve introduzir o NIF!"}));
    // The focus ends on field 2, the last field named. The chosen company is kept.
    EXPECT_EQ(campoComFoco(), 2);
    EXPECT_EQ(escolhidas(), QStringList{"EMPA"});
    EXPECT_EQ(parametros(), antes);
}

TEST_F(JanelaCarregada, FieldsHoldingOnlyABlankAreFilled)
{
    // A single space counts as filled: ValidaCampos does not trim, so ok stays true with no
    // message.
    janela->Campo[1]->setValor(" ");
    for (int i = 2; i <= 5; ++i) janela->Campo[i]->setValor(" ");
    bool ok = true;
    janela->ValidaCampos(ok);
    EXPECT_TRUE(ok);
    EXPECT_TRUE(mensagens().isEmpty());
}

// One call to Avisa: its kind, an optional scripted button press, and the expected text (empty
// meaning no box), icon, buttons, default button and return code.
struct CasoAvisa {
    int tipo;
    std::optional<QMessageBox::StandardButton> resposta;
    QString texto;  // empty: nothing shown
    QMessageBox::Icon icone;
    QMessageBox::StandardButtons botoes;
    QMessageBox::StandardButton omissao;
    int resultado;
};

TEST_F(JanelaCarregada, AvisaShowsEachKindAndReturnsThePlatformsButtonCode)
{
    const auto Ok = QMessageBox::Ok, Cancel = QMessageBox::Cancel, Yes = QMessageBox::Yes,
               No = QMessageBox::No, Nenhum = QMessageBox::NoButton;
    const auto Info = QMessageBox::Information;
    // Kind 1 builds its own warning text from the first argument. Kind 3 returns 1 when OK is
    // pressed and 2 when nothing is scripted. Kind 4 returns 6 or 7. Kinds 0 and 5 show nothing
    // and return 0.
    const CasoAvisa casos[] = {
        {1, std::nullopt, "Campo obrigatório [NIF].", QMessageBox::Warning, Ok, Nenhum, 0},
        {2, std::nullopt, "Aviso", Info, Ok, Nenhum, 0},
        {3, Ok, "Aviso", Info, Ok | Cancel, Cancel, 1},
        {3, std::nullopt, "Aviso", Info, Ok | Cancel, Cancel, 2},
        {4, Yes, "Aviso", Info, Yes | No, Nenhum, 6},
        {4, No, "Aviso", Info, Yes | No, Nenhum, 7},
        {0, std::nullopt, "", Info, Ok, Nenhum, 0},
        {5, std::nullopt, "", Info, Ok, Nenhum, 0},
    };
    for (const CasoAvisa& caso : casos) {
        SCOPED_TRACE(caso.tipo);
        teste::RespostasTeste::limparMostradas();
        // Only cases that script a press queue one; the others take the box's own answer.
        if (caso.resposta) teste::RespostasTeste::definirProximaResposta(*caso.resposta);
        EXPECT_EQ(janela->Avisa("NIF", "Aviso", caso.tipo), caso.resultado);
        if (caso.texto.isEmpty()) {
            EXPECT_TRUE(mensagens().isEmpty());
            continue;
        }
        ASSERT_EQ(teste::RespostasTeste::mostradas().size(), 1);
        const CaixaMensagem::Mensagem m = teste::RespostasTeste::mostradas().first();
        EXPECT_EQ(m.titulo, "Informação");
        EXPECT_EQ(m.texto, caso.texto);
        EXPECT_EQ(m.icone, caso.icone);
        EXPECT_EQ(m.botoes, caso.botoes);
        EXPECT_EQ(m.omissao, caso.omissao);
    }
}

TEST_F(JanelaCarregada, ChoosingCompaniesFillsOnlyEmptyParametersFromTheFirst)
{
    // Typed before any choice, "0999" survives: the spaced-name test shows the first company's own
    // value here is "1234".
    janela->Campo[3]->setValor("0999");  // typed by the user before choosing
    clicarEntrada(0);
    EXPECT_EQ(parametros(), (QStringList{"501234567", "0999", "211111111", "222222222"}));
    // The second company adds nothing, since no parameter is empty any more.
    clicarEntrada(1);
    EXPECT_EQ(escolhidas(), (QStringList{"EMPA", "EMPB"}));
    EXPECT_EQ(parametros(), (QStringList{"501234567", "0999", "211111111", "222222222"}));

    // Unchoosing one of two keeps them; unchoosing the last empties them.
    clicarEntrada(0);
    EXPECT_EQ(parametros(), (QStringList{"501234567", "0999", "211111111", "222222222"}));
    // Removing the last chosen company clears all four parameters, including the typed "0999".
    clicarEntrada(1);
    EXPECT_EQ(parametros(), (QStringList{"", "", "", ""}));
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(JanelaCarregada, ABlankIsContentThatNoCompanyReplaces)
{
    // A space is content: choosing EMPB fills fields 3 to 5 with its values but leaves the space
    // in field 2.
    janela->Campo[2]->setValor(" ");
    clicarEntrada(1);
    EXPECT_EQ(parametros(), (QStringList{" ", "4321", "233333333", "244444444"}));
}

// A listed name is the database's whole name: the entry " EMPC " is that
// database, never "EMPC", for its values and for the run.
TEST_F(JanelaPrincipal, AnEntryOpensTheDatabaseNamedExactlyAsListed)
{
    // Two databases whose names differ only by spaces, holding different companies' data.
    criarBase(" EMPC ", empresaA());
    criarBase("EMPC", empresaB());
    abrirJanela();
    ASSERT_EQ(janela->Lista->item(0)->text(), " EMPC ");
    clicarEntrada(0);
    // "1234" in field 3 shows the first company's data came from " EMPC ", not from "EMPC".
    EXPECT_EQ(parametros(), (QStringList{"501234567", "1234", "211111111", "222222222"}));

    const QString destino = pasta.filePath("m10.txt");
    teste::RespostasTeste::definirProximoFicheiro(destino);
    clicar(janela->btFx1);
    janela->Campo[0]->setFocus();
    teste::RespostasTeste::limparMostradas();
    clicar(janela->btConf);
    ASSERT_EQ(mensagens().size(), 1);
    // The confirmation summary lists the name with its spaces.
    EXPECT_TRUE(mensagens()[0].contains("\nEmpresas declaradas:  EMPC \n")) << mensagens()[0].toStdString();
    const QByteArray declaracao = lerFicheiro(destino);
    // The written declaration is checked for a value expected from the spaced database and against
    // one expected from the other.
    EXPECT_TRUE(declaracao.contains("123456789"));
    EXPECT_FALSE(declaracao.contains("345678912"));
}

// A company database that cannot be read whole leaves every field as it was,
// with a message naming the server and the database.
TEST_F(JanelaPrincipal, ACompanyThatCannotBeReadChangesNoFieldAndSaysWhy)
{
    BasePagamentos semRepFin = empresaA();
    // The first company with its second parameter null, so its database cannot be read whole.
    semRepFin.empresa = {{QVariant(qint64{501234567}), QVariant(), "211111111", "222222222"}};
    criarBase("INCOMPLETA", semRepFin);
    {
        // 4096 bytes of 'x' under a .db name: listed as a database (the list holds 2), but not
        // readable as one.
        QFile lixo(pasta.filePath("LIXO.db"));
        ASSERT_TRUE(lixo.open(QIODevice::WriteOnly));
        lixo.write(QByteArray(4096, 'x'));
    }
    abrirJanela();
    ASSERT_EQ(janela->Lista->count(), 2);
    janela->Campo[5]->setValor("999999999");

    for (int posicao = 0; posicao < 2; ++posicao) {
        const QString nome = janela->Lista->item(posicao)->text();
        SCOPED_TRACE(nome.toStdString());
        teste::RespostasTeste::limparMostradas();
        clicarEntrada(posicao);
        // Neither database changes any field. Even INCOMPLETA's readable values are not applied,
        // and the typed field 5 stays.
        EXPECT_EQ(parametros(), (QStringList{"", "", "", "999999999"}));
        ASSERT_EQ(mensagens().size(), 1);
        const QString prefixo =
            "Não foi possível Abrir a base de dados indicada !\r\n Servidor =" + servidor() +
            "\r\nBase de dados =" + nome + "\r\n";
        EXPECT_TRUE(mensagens().first().startsWith(prefixo)) << mensagens().first().toStdString();
        // Longer than the prefix, so the message carries a reason after naming the server and the
        // database.
        EXPECT_GT(mensagens().first().size(), prefixo.size());
    }
    // Still usable: another click, another message, no crash or hang.
    clicarEntrada(0);
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
}

TEST_F(JanelaCarregada, TheFileButtonPutsTheChosenPathInTheFieldAndCancellingEmptiesIt)
{
    // The button only returns a name, so the folder need not exist.
    const QString caminho = pasta.filePath("novo/m10.txt");  // need not exist
    teste::RespostasTeste::definirProximoFicheiro(caminho);
    clicar(janela->btFx1);
    EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(caminho));
    EXPECT_FALSE(janela->Campo[1]->isEnabled());
    ASSERT_TRUE(teste::RespostasTeste::ultimoPedido().has_value());
    // The only file type, shown as the dialog will show it.
    QFileDialog dialogo;
    dialogo.setNameFilter(teste::RespostasTeste::ultimoPedido()->filtro);
    EXPECT_EQ(dialogo.nameFilters(), QStringList{"(*.txt)"});
    EXPECT_EQ(teste::RespostasTeste::ultimoPedido()->filtro, "(*.txt)");
    EXPECT_EQ(teste::RespostasTeste::ultimoPedido()->pastaInicial, "");

    // An empty answer stands for a cancelled dialog: the field is emptied with no message.
    teste::RespostasTeste::definirProximoFicheiro("");
    clicar(janela->btFx1);
    EXPECT_EQ(janela->Campo[1]->valor(), "");
    EXPECT_TRUE(mensagens().isEmpty());
}

TEST_F(JanelaCarregada, EscolheFicheiroGivesTheNameAfterTheLastSeparator)
{
    QString nome = "antes";
    teste::RespostasTeste::definirProximoFicheiro(R"(D:\Decl\m10.txt)");
    // EscolheFicheiro returns the whole path, passes the starting folder through, and sets nome to
    // the text after the last backslash.
    EXPECT_EQ(janela->EscolheFicheiro(nome, R"(D:\Decl)"), R"(D:\Decl\m10.txt)");
    EXPECT_EQ(nome, "m10.txt");
    EXPECT_EQ(teste::RespostasTeste::ultimoPedido()->pastaInicial, R"(D:\Decl)");

    teste::RespostasTeste::definirProximoFicheiro("");
    EXPECT_EQ(janela->EscolheFicheiro(nome, ""), "");
    // When cancelled it returns an empty path and leaves nome as it was.
    EXPECT_EQ(nome, "m10.txt");
}

}  // namespace
}  // namespace m10::teste
