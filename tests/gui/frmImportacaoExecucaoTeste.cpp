// The declaration run from the main window, from the clicks to the file.

#include "JanelaPrincipal.h"
#include "support/DeclaracaoAnterior.h"
#include "support/DominioKerberos.h"
#include "support/LerFicheiro.h"
#include "support/MotorTsql.h"
#include "support/RespostasTeste.h"
#include "support/ServidorTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTcpServer>
#include <QTimer>

namespace m10::teste {
namespace {

// Fixture with three databases. OUTRA is EMPB's data without paramApl, so it is not a payroll
// database of this system. The tests take list positions 0, 1 and 2 as EMPA, EMPB and OUTRA.
class ExecucaoNaJanela : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        criarBase("EMPA", empresaA());
        criarBase("EMPB", empresaB());
        BasePagamentos outra = empresaB();
        outra.paramApl = std::nullopt;  // not a payroll database of this system
        criarBase("OUTRA", outra);
        abrirJanela();
        // All three must be listed, OUTRA included, for tests to pick it at position 2.
        ASSERT_EQ(janela->Lista->count(), 3);
        destino = pasta.filePath("m10.txt");
    }

    // What a clerk does: choose the companies, pick the file, confirm.
    void declarar(const QList<int>& posicoes, const QString& ficheiro)
    {
        // clicarEntrada toggles an entry, so an empty list confirms with whatever is already
        // chosen in the window.
        for (int posicao : posicoes) clicarEntrada(posicao);
        teste::RespostasTeste::definirProximoFicheiro(ficheiro);
        clicar(janela->btFx1);
        janela->Campo[0]->setFocus();
        // Boxes raised by the chooser are dropped, so mensagens() holds only what the confirmation
        // shows.
        teste::RespostasTeste::limparMostradas();
        clicar(janela->btConf);
    }

    // Chooses databases by name, in a list that also holds others of the server's.
    void escolherPeloNome(const QStringList& nomes)
    {
        for (const QString& nome : nomes) {
            // The match is exact, and exactly one entry must match: a name listed twice or missing
            // fails the test. The entry is scrolled into view before it is clicked.
            const QList<QListWidgetItem*> encontrados = janela->Lista->findItems(nome, Qt::MatchExactly);
            ASSERT_EQ(encontrados.size(), 1) << nome.toStdString();
            janela->Lista->scrollToItem(encontrados.first());
            clicarEntrada(janela->Lista->row(encontrados.first()));
        }
    }

    // Checks that a run that did not complete left the chosen databases, the file path and the
    // four parameters as they were. The parameters are the ones EMPA fills in.
    void esperarJanelaIntacta(const QStringList& esperadas, const QString& ficheiro)
    {
        EXPECT_EQ(escolhidas(), esperadas);
        EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(ficheiro));
        EXPECT_EQ(parametros(), (QStringList{"501234567", "1234", "211111111", "222222222"}));
    }

    QString destino;
};

TEST_F(ExecucaoNaJanela, TwoCompaniesGiveOneFileWithBothThenAClearedWindow)
{
    declarar({0, 1}, destino);

    // What was declared, as the command line's summary says it (the path on a
    // line of its own); the file is written as it is, and what the
    // administration would refuse is named after it.
    EXPECT_EQ(mensagens(), QStringList{"Operação concluída!\n"
                                       "\nFicheiro:\n" +
                                       QDir::toNativeSeparators(destino) +
                                       "\nAno: 2024"
                                       "\nNIF: 501234567"
                                       "\nRep.Finanças: 1234"
                                       "\nNIF TOC: 211111111"
                                       "\nNIF Rep.Legal: 222222222"
                                       "\nEmpresas declaradas: EMPA, EMPB"
                                       "\nFuncionários: 3"
                                       "\nRendimentos: 4 850,50 €"
                                       "\nRetenções de IRS: 192,10 €"
                                       "\nContribuições: 110,00 €"
                                       "\nQuotizações sindicais: 15,51 €"
                                       "\nAtenção: estes NIF não são válidos:\n"
                                       "  501234567 (NIF da empresa)\n"
                                       "  211111111 (NIF do TOC)\n"
                                       "  222222222 (NIF do Representante Legal)\n"
                                       "  234567891 (funcionário 2)\n"
                                       "  345678912 (funcionário 7)"});
    // The golden file must be non-empty, so a failed read cannot pass as a match with an empty
    // output.
    const QByteArray esperado = lerFicheiro(M10_TESTS_DIR "/support/golden/empa_empb_2024.txt");
    ASSERT_FALSE(esperado.isEmpty());
    const QByteArray obtido = lerFicheiro(destino);
    EXPECT_EQ(obtido, esperado) << obtido.toStdString();

    // After success the year stays, the file and parameters clear, the selection empties and focus
    // returns to the first field for the next declaration.
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_EQ(janela->Campo[1]->valor(), "");
    EXPECT_EQ(parametros(), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(escolhidas().isEmpty());
    EXPECT_EQ(campoComFoco(), 0);

    const TotaisDeclaracao& totais = janela->totais();
    ASSERT_EQ(totais.N(), 3);
    // Index 0 of Nifs() is not compared; the employees' NIFs start at index 1.
    EXPECT_EQ(totais.Nifs().mid(1), (QVector<QString>{"123456789", "234567891", "345678912"}));
    // These are the same sums the summary printed, as Moeda values: 2000,00 + 850,50 + 2000,00 =
    // 4850,50.
    EXPECT_EQ(totais.TotRendimentos(), *Moeda::deTexto(u"4850.50"));
    EXPECT_EQ(totais.TotRetencoes(), *Moeda::deTexto(u"192.10"));
    EXPECT_EQ(totais.TotContribuicoes(), *Moeda::deTexto(u"110.00"));
    EXPECT_EQ(totais.TotQuotizacoes(), *Moeda::deTexto(u"15.51"));
}

TEST_F(ExecucaoNaJanela, AYearWithoutMovementsSaysSoPlainly)
{
    // 2020 has no movements in EMPA. The run still completes, and the line after the heading says
    // why the declaration is empty.
    janela->Campo[0]->setValor("2020");
    declarar({0}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    const QStringList linhas = mensagens().first().split('\n');
    ASSERT_GE(linhas.size(), 2);
    EXPECT_EQ(linhas[0], "Operação concluída!");
    EXPECT_EQ(linhas[1],
              "A declaração não tem funcionários: não há movimentos de 2020 nas empresas escolhidas.");
    EXPECT_TRUE(mensagens().first().contains("\nFuncionários: 0\n"));
}

TEST_F(ExecucaoNaJanela, ASkippedDatabaseIsNamedAndTheOthersAreDeclared)
{
    // OUTRA lacks paramApl, so it is skipped and named on the second line while EMPA is declared
    // alone. That gives two employees, against three with EMPB.
    declarar({0, 2}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    const QStringList linhas = mensagens().first().split('\n');
    EXPECT_EQ(linhas.first(), "Operação concluída!");
    ASSERT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas[1].contains("OUTRA")) << linhas[1].toStdString();
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_EQ(janela->totais().N(), 2);
    EXPECT_TRUE(escolhidas().isEmpty());
}

TEST_F(ExecucaoNaJanela, WhenNothingCanBeDeclaredNoFileIsWrittenAndTheWindowStays)
{
    // The first click fills the parameters from EMPA. The second unchooses EMPA, which also clears
    // them, so they are typed by hand below.
    clicarEntrada(0);  // fills the parameters
    clicarEntrada(0);
    janela->Campo[2]->setValor("501234567");
    janela->Campo[3]->setValor("1234");
    janela->Campo[4]->setValor("211111111");
    janela->Campo[5]->setValor("222222222");
    // With only OUTRA chosen nothing can be declared: no file is written and the window is left
    // for another try.
    declarar({2}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("OUTRA"));
    EXPECT_TRUE(mensagens().first().contains("Nenhum ficheiro foi gravado."));
    EXPECT_FALSE(QFile::exists(destino));
    esperarJanelaIntacta({"OUTRA"}, destino);
}

TEST_F(ExecucaoNaJanela, AFailedRunSaysWhereAndLeavesTheWindowAsItWas)
{
    clicarEntrada(0);  // fills the parameters from EMPA
    // EMPA.db is removed after being chosen, so the run fails on that database. declarar with no
    // positions keeps the current choice.
    ASSERT_TRUE(QFile::remove(pasta.filePath("EMPA.db")));
    declarar({}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith("A declaração parou na base de dados EMPA."))
        << mensagens().first().toStdString();
    EXPECT_FALSE(QFile::exists(destino));
    esperarJanelaIntacta({"EMPA"}, destino);
    // The busy pointer is taken down even when the run fails.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// A database that fails after another was read: the file on disk is the old
// one, not a declaration of the first company alone.
TEST_F(ExecucaoNaJanela, ADatabaseThatFailsAfterAnotherWasReadLeavesTheOldFile)
{
    {
        // An earlier declaration is placed at destino first, so the test can see whether a partial
        // run replaced it.
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(declaracaoAnterior());
    }
    clicarEntrada(0);  // fills the parameters from EMPA
    clicarEntrada(1);
    {
        // EMPB.db is overwritten with 4096 bytes that are not a database, so EMPB fails only after
        // EMPA was read.
        QFile danificada(pasta.filePath("EMPB.db"));
        ASSERT_TRUE(danificada.open(QIODevice::WriteOnly | QIODevice::Truncate));
        danificada.write(QByteArray(4096, 'x'));
    }
    declarar({}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith("A declaração parou na base de dados EMPB."))
        << mensagens().first().toStdString();
    EXPECT_TRUE(mensagens().first().endsWith("\nNenhum ficheiro foi gravado."))
        << mensagens().first().toStdString();
    // The old file is unchanged byte for byte: no declaration of EMPA alone replaced it.
    EXPECT_EQ(lerFicheiro(destino), declaracaoAnterior());
    esperarJanelaIntacta({"EMPA", "EMPB"}, destino);
}

// The chooser judges what is already at the chosen path as the run will:
// the server's own database, a text or a report is refused there and then,
// left as it was, and the field stays empty; an earlier declaration, an
// empty file or a new name is taken.
TEST_F(ExecucaoNaJanela, TheChooserTakesOnlyADeclarationToReplace)
{
    const QString empa = pasta.filePath("EMPA.db");
    // For the database case conteudo is null, because the path already holds EMPA's file. An empty
    // razao means the path is accepted.
    struct Caso {
        const char* nome;
        QString caminho;
        QByteArray conteudo;  // written first, unless the path is the database
        QString razao;        // empty: taken
    };
    const Caso casos[] = {
        {"the server's database",
         empa,
         {},
         "o ficheiro é a base de dados EMPA do servidor, não uma declaração."},
        {"a text", pasta.filePath("notas.txt"), "Notas do gabinete\r\n",
         "o ficheiro existente é um ficheiro de texto, não uma declaração."},
        {"a report", pasta.filePath("resumo.txt"), "%PDF-1.4\n%\xE2\xE3\n",
         "o ficheiro existente é um documento PDF, não uma declaração."},
        {"an earlier declaration", pasta.filePath("anterior.txt"), declaracaoAnterior(), {}},
        {"an empty file", pasta.filePath("vazio.txt"), "", {}},
        {"a new name", pasta.filePath("novo.txt"), {}, {}},
    };
    clicarEntrada(0);
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A literal "" gives an empty but non-null QByteArray, so the empty-file case creates a
        // zero-byte file while "a new name" creates nothing.
        if (!caso.conteudo.isNull()) {
            QFile ficheiro(caso.caminho);
            ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
            ficheiro.write(caso.conteudo);
        }
        // The contents are read before choosing, to prove the chooser never writes to the path.
        const QByteArray antes = lerFicheiro(caso.caminho);
        teste::RespostasTeste::limparMostradas();
        teste::RespostasTeste::definirProximoFicheiro(caso.caminho);
        clicar(janela->btFx1);

        // An accepted path shows no box and fills the field with native separators.
        if (caso.razao.isEmpty()) {
            EXPECT_TRUE(mensagens().isEmpty());
            EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(caso.caminho));
        } else {
            // A refused path shows one box naming the path and the reason, and the field stays
            // empty.
            EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2")
                                                   .arg(QDir::toNativeSeparators(caso.caminho), caso.razao)});
            EXPECT_EQ(janela->Campo[1]->valor(), "");
        }
        EXPECT_EQ(lerFicheiro(caso.caminho), antes);
    }
    // Choosing a file reads no database, so the totals stay at zero.
    EXPECT_EQ(janela->totais().N(), 0) << "nothing was read";
}

TEST_F(ExecucaoNaJanela, NothingChosenAsksForACompanyAndKeepsWhatWasTyped)
{
    clicarEntrada(0);
    clicarEntrada(0);  // unchosen again: the parameters go too
    for (int i = 2; i <= 5; ++i) janela->Campo[i]->setValor("1");
    declarar({}, destino);
    // The run stops before reading anything and puts focus on the company list.
    EXPECT_EQ(mensagens(), QStringList{"Deve selecionar pelo menos uma empresa!"});
    EXPECT_EQ(QApplication::focusWidget(), janela->Lista);
    EXPECT_FALSE(QFile::exists(destino));
    // The file path and the hand-typed parameters are both kept.
    EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(destino));
    EXPECT_EQ(parametros(), (QStringList{"1", "1", "1", "1"}));
}

TEST_F(ExecucaoNaJanela, ARefusedValidationRunsNothing)
{
    // An empty file path is refused before any database is read. The choices stay and the totals
    // are still zero.
    declarar({0, 1}, "");
    EXPECT_EQ(mensagens(), QStringList{"Deve selecionar um ficheiro!"});
    EXPECT_EQ(escolhidas(), (QStringList{"EMPA", "EMPB"}));
    EXPECT_EQ(janela->totais().N(), 0);
}

// Watches for the progress window of a run.
class VigiaProgresso : public QObject {
public:
    // On each Show of a QProgressDialog, records whether it is modal and whether the wait pointer
    // is up, then lets the event through. mostrado counts the shows; modal and cursorOcupado
    // describe the last one.
    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        if (evento->type() == QEvent::Show) {
            if (auto* progresso = qobject_cast<QProgressDialog*>(objeto)) {
                modal = progresso->isModal();
                cursorOcupado = QApplication::overrideCursor() &&
                                QApplication::overrideCursor()->shape() == Qt::WaitCursor;
                ++mostrado;
            }
        }
        return false;
    }
    int mostrado = 0;
    bool modal = false;
    bool cursorOcupado = false;
};

TEST_F(ExecucaoNaJanela, ALongRunShowsAModalProgressWindowAndABusyPointerThatBothGoAway)
{
    VigiaProgresso vigia;
    qApp->installEventFilter(&vigia);
    bool progressoAoAvisar = true;
    // Runs when the final box shows. progressoAoAvisar ends true if the override cursor or a
    // visible progress window is still there, so false proves both were gone before the box
    // appeared.
    teste::RespostasTeste::aoMostrar([&](const CaixaMensagem::Mensagem&) {
        progressoAoAvisar = QApplication::overrideCursor() != nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) progressoAoAvisar = true;
        }
    });
    // A zero wait makes the progress window appear even for this short run.
    janela->definirEsperaProgresso(std::chrono::milliseconds(0));
    declarar({0, 1}, destino);
    qApp->removeEventFilter(&vigia);

    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().startsWith("Operação concluída!\n")) << mensagens().first().toStdString();
    EXPECT_GE(vigia.mostrado, 1);
    EXPECT_TRUE(vigia.modal);
    EXPECT_TRUE(vigia.cursorOcupado);
    EXPECT_FALSE(progressoAoAvisar);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExecucaoNaJanela, CancelarInTheProgressWindowStopsTheRunAndLeavesTheFileAsItWas)
{
    {
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(declaracaoAnterior());
    }
    // Presses "Cancelar" as soon as the progress window shows.
    class Cancelador : public QObject {
    public:
        // The click is deferred by a zero-delay timer, so it happens after the Show event has been
        // handled and the dialog is up. Each "Cancelar" clicked adds one to the counter.
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            auto* progresso = qobject_cast<QProgressDialog*>(objeto);
            if (progresso && evento->type() == QEvent::Show) {
                QTimer::singleShot(0, progresso, [this, progresso] {
                    for (QPushButton* botao : progresso->findChildren<QPushButton*>()) {
                        if (botao->text() == QStringLiteral("Cancelar")) {
                            ++*premido;
                            botao->click();
                        }
                    }
                });
            }
            return false;
        }
        // Points at the test's counter; it is set before the filter is installed.
        int* premido = nullptr;
    } cancelador;
    int premido = 0;
    cancelador.premido = &premido;
    qApp->installEventFilter(&cancelador);
    janela->definirEsperaProgresso(std::chrono::milliseconds(0));
    declarar({0, 1}, destino);
    qApp->removeEventFilter(&cancelador);

    // Exactly one press: the progress window showed once, with a "Cancelar" button.
    EXPECT_EQ(premido, 1);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("cancelada pelo utilizador"))
        << mensagens().first().toStdString();
    EXPECT_TRUE(mensagens().first().contains("Nenhum ficheiro foi gravado"))
        << mensagens().first().toStdString();
    // The old declaration is still there byte for byte, and the window keeps its choices for
    // another confirmation.
    QFile depois(destino);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), declaracaoAnterior());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The window is left as it was, to confirm again.
    EXPECT_EQ(escolhidas(), (QStringList{"EMPA", "EMPB"}));
}

// A server that takes its time to answer the login: the progress window says
// that it is being reached, and Cancelar does not wait for the login timeout.
TEST_F(JanelaPrincipal, WhileTheServerIsReachedTheProgressWindowSaysSoAndCancelarEndsTheWait)
{
    // escutarComoSqlServer gives a server name for this socket. The login then waits on a server
    // that never answers.
    QTcpServer mudo;  // accepts the connection and never says a word
    const QString nome = teste::escutarComoSqlServer(mudo);
    ASSERT_FALSE(nome.isEmpty());
    // The window is built directly, without carregar, and EMPA is added to the list by hand.
    janela = std::make_unique<frmImportacao>(DefinicoesLigacao{nome, "sa", "x"}, relogio);
    janela->Lista->addItem("EMPA");
    {
        // Chosen without the list's own handling, which would connect to read the parameters.
        const QSignalBlocker bloqueio(janela->Lista->selectionModel());
        janela->Lista->item(0)->setSelected(true);
    }
    janela->Campo[0]->setValor("2024");
    janela->Campo[1]->setValor(pasta.filePath("m10.txt"));
    for (int i = 2; i <= 5; ++i) janela->Campo[i]->setValor("123456789");
    // The progress window appears only after 200 ms, while the connection is still stuck.
    janela->definirEsperaProgresso(std::chrono::milliseconds(200));
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));

    class Observador : public QObject {
    public:
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            auto* progresso = qobject_cast<QProgressDialog*>(objeto);
            if (progresso && evento->type() == QEvent::Show) {
                texto = progresso->labelText();
                // The label is read at Show and the cancel is deferred until after it. The label
                // names the step and the count "(1 de 1)".
                QTimer::singleShot(0, progresso, [progresso] { progresso->cancel(); });
            }
            return false;
        }
        QString texto;
    } observador;
    qApp->installEventFilter(&observador);
    QElapsedTimer relogioTeste;
    relogioTeste.start();
    clicar(janela->btConf);
    qApp->removeEventFilter(&observador);

    EXPECT_EQ(observador.texto, "A ligar à base de dados EMPA (1 de 1)…")
        << mensagens().join("|").toStdString();
    // Under 10 s shows that Cancelar ended the wait rather than the login timing out.
    EXPECT_LT(relogioTeste.elapsed(), 10000);  // the login timeout is 15 s
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_TRUE(mensagens().first().contains("cancelada pelo utilizador"))
        << mensagens().first().toStdString();
    // A cancelled run writes no file.
    EXPECT_FALSE(QFile::exists(pasta.filePath("m10.txt")));
}

// The same run against a T-SQL engine that nobody here wrote (see
// support/MotorTsql.h): the two companies chosen in the server's list, as it
// lists them, give the embedded engine's bytes and the same summary.
TEST_F(ExecucaoNaJanela, OnATsqlEngineTheRunWritesTheEmbeddedEnginesBytes)
{
    QString razao;
    const auto motor = MotorTsql::daExecucao(&razao);
    // Without a reachable T-SQL engine the test is skipped, with the reason given.
    if (!motor) GTEST_SKIP() << razao.toStdString();
    const Resultado<QString> a = motor->criarBase("EMPA", empresaA());
    ASSERT_TRUE(a.ok()) << a.falha().descricao.toStdString();
    const Resultado<QString> b = motor->criarBase("EMPB", empresaB());
    ASSERT_TRUE(b.ok()) << b.falha().descricao.toStdString();

    // A first run on the fixture's own databases gives the reference bytes and the reference
    // summary.
    declarar({0, 1}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    const QString pelaBase = mensagens().first();
    const QByteArray esperado = lerFicheiro(destino);

    janela = std::make_unique<frmImportacao>(
        DefinicoesLigacao{motor->servidor(), motor->utilizador(), motor->password()}, relogio);
    // carregar fills the list from the engine's server, which also holds databases other than
    // these two.
    ASSERT_TRUE(janela->carregar());
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->Campo[0]->setFocus();
    // This engine lists the names in lower case; the server's other databases are there too.
    ASSERT_NO_FATAL_FAILURE(escolherPeloNome({a->toLower(), b->toLower()}));
    const QString pelo = pasta.filePath("motor.txt");
    declarar({}, pelo);
    ASSERT_EQ(mensagens().size(), 1);
    EXPECT_EQ(lerFicheiro(pelo), esperado);
    QString resumo = mensagens().first();
    // The path is swapped in both its plain and native forms, and the engine's lower-case names
    // are swapped back, before the summaries are compared.
    resumo.replace(pelo, destino).replace(QDir::toNativeSeparators(pelo), QDir::toNativeSeparators(destino));
    resumo.replace(a->toLower(), "EMPA").replace(b->toLower(), "EMPB");
    EXPECT_EQ(resumo, pelaBase);
}

// The same run with a Windows login and neither user nor password: the
// session's Kerberos ticket (support/DominioKerberos.h) reaches an engine that
// checks it, and the file has the embedded engine's bytes.
TEST_F(ExecucaoNaJanela, WithTheSessionsKerberosTicketTheRunWritesTheEmbeddedEnginesBytes)
{
    QString razao;
    const auto dominio = DominioKerberos::daExecucao(&razao);
    // The test is skipped when no Kerberos domain or no engine of that domain is available.
    if (!dominio) GTEST_SKIP() << razao.toStdString();
    const auto motor = MotorTsql::doDominio(&razao);
    if (!motor) GTEST_SKIP() << razao.toStdString();
    const Resultado<QString> a = motor->criarBase("EMPA", empresaA());
    ASSERT_TRUE(a.ok()) << a.falha().descricao.toStdString();
    const Resultado<QString> b = motor->criarBase("EMPB", empresaB());
    ASSERT_TRUE(b.ok()) << b.falha().descricao.toStdString();
    const QString bilhetes = pasta.filePath("bilhetes");
    // The ticket is obtained into a cache in the test's folder. sessao, built from that cache's
    // environment, stays alive across both runs.
    ASSERT_TRUE(dominio->obterBilhete(bilhetes, dominio->conta()).ok());
    const SessaoKerberosNoProcesso sessao(dominio->ambiente(bilhetes));

    declarar({0, 1}, destino);
    ASSERT_EQ(mensagens().size(), 1);
    const QByteArray esperado = lerFicheiro(destino);

    // Windows mode with empty user and password leaves the ticket as the only credential.
    DefinicoesLigacao definicoes{motor->servidor(), {}, {}};
    definicoes.autenticacao = ModoAutenticacao::Windows;
    janela = std::make_unique<frmImportacao>(definicoes, relogio);
    ASSERT_TRUE(janela->carregar());
    janela->show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(janela.get()));
    janela->Campo[0]->setFocus();
    ASSERT_NO_FATAL_FAILURE(escolherPeloNome({a->toLower(), b->toLower()}));
    const QString pelo = pasta.filePath("kerberos.txt");
    declarar({}, pelo);
    ASSERT_EQ(mensagens().size(), 1) << mensagens().join(u'\n').toStdString();
    EXPECT_EQ(lerFicheiro(pelo), esperado);
}

}  // namespace
}  // namespace m10::teste
