// The declaration run from the main window, from the clicks to the file.

#include "JanelaPrincipal.h"

#include <QFile>
#include <QProgressDialog>
#include <QPushButton>
#include <QTimer>

namespace m10::teste {
namespace {

// Gives the whole file, or an empty array when it cannot be opened; callers treat an empty result
// as a missing file.
QByteArray Conteudo(const QString& caminho)
{
    QFile ficheiro(caminho);
    return ficheiro.open(QIODevice::ReadOnly) ? ficheiro.readAll() : QByteArray();
}

// Sets up three listed databases: EMPA and EMPB as payroll databases, and OUTRA, which is EmpresaB
// without paramApl. `destino` names m10.txt in the test's folder but is never created here.
class ExecucaoNaJanela : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        CriarBase("EMPA", EmpresaA());
        CriarBase("EMPB", EmpresaB());
        BasePagamentos outra = EmpresaB();
        outra.paramApl = std::nullopt;  // not a payroll database of this system
        CriarBase("OUTRA", outra);
        Abrir();
        // Stops the fixture if the list does not show exactly three bases, so no test runs against
        // some other list.
        ASSERT_EQ(janela->Lista->count(), 3);
        destino = pasta.filePath("m10.txt");
    }

    // What a clerk does: choose the companies, pick the file, confirm.
    void Declarar(const QList<int>& posicoes, const QString& ficheiro)
    {
        // Each click toggles an entry, so a position given twice would leave that entry unchosen.
        for (int posicao : posicoes) ClicarEntrada(posicao);
        // Sets the dialog's answer before btFx1 opens it, so the dialog returns `ficheiro` without
        // waiting for a user.
        DialogoFicheiro::DefinirProximaResposta(ficheiro);
        Clicar(janela->btFx1);
        janela->Campo[0]->setFocus();
        // Drops the messages from choosing and picking, so Mensagens() then holds only what
        // confirming produced.
        CaixaMensagem::LimparMostradas();
        Clicar(janela->btConf);
    }

    // Checks what a refused or failed run must leave behind: the same companies chosen, the path
    // in native separators, and the four parameter fields unchanged.
    void EsperarJanelaIntacta(const QStringList& escolhidas, const QString& ficheiro)
    {
        EXPECT_EQ(Escolhidas(), escolhidas);
        EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(ficheiro));
        EXPECT_EQ(Parametros(), (QStringList{"501234567", "1234", "211111111", "222222222"}));
    }

    QString destino;
};

TEST_F(ExecucaoNaJanela, TwoCompaniesGiveOneFileWithBothThenAClearedWindow)
{
    Declarar({0, 1}, destino);

    // The file is written as it is; what the administration would refuse is named.
    EXPECT_EQ(Mensagens(), QStringList{"Operação concluída!\n"
                                       "Atenção: estes NIF não são válidos:\n"
                                       "  501234567 (NIF da empresa)\n"
                                       "  211111111 (NIF do TOC)\n"
                                       "  222222222 (NIF do Representante Legal)\n"
                                       "  234567891 (funcionário 2)\n"
                                       "  345678912 (funcionário 7)"});
    // The output is compared byte for byte with a stored file; on a mismatch the bytes obtained
    // are printed.
    const QByteArray esperado = Conteudo(M10_TESTS_DIR "/windows/golden/empa_empb_2024.txt");
    ASSERT_FALSE(esperado.isEmpty());
    const QByteArray obtido = Conteudo(destino);
    EXPECT_EQ(obtido, esperado) << obtido.toStdString();

    // After a success the year stays, while the file, parameters and choice are cleared and focus
    // returns to field 0 for the next declaration.
    EXPECT_EQ(janela->Campo[0]->valor(), "2024");
    EXPECT_EQ(janela->Campo[1]->valor(), "");
    EXPECT_EQ(Parametros(), (QStringList{"", "", "", ""}));
    EXPECT_TRUE(Escolhidas().isEmpty());
    EXPECT_EQ(CampoComFoco(), 0);

    const TotaisDeclaracao& totais = janela->Totais();
    ASSERT_EQ(totais.N(), 3);
    // Compares the NIFs from the second entry onward.
    EXPECT_EQ(totais.Nifs().mid(1), (QVector<QString>{"123456789", "234567891", "345678912"}));
    EXPECT_EQ(totais.TotRendimentos(), *Moeda::deTexto(u"4850.50"));
    EXPECT_EQ(totais.TotRetencoes(), *Moeda::deTexto(u"192.10"));
    EXPECT_EQ(totais.TotContribuicoes(), *Moeda::deTexto(u"110.00"));
    EXPECT_EQ(totais.TotQuotizacoes(), *Moeda::deTexto(u"15.51"));
}

TEST_F(ExecucaoNaJanela, ASkippedDatabaseIsNamedAndTheOthersAreDeclared)
{
    // OUTRA lacks paramApl, so it is skipped and named on the message's second line, while EMPA is
    // still declared; N is then 2, not the 3 of both companies.
    Declarar({0, 2}, destino);
    ASSERT_EQ(Mensagens().size(), 1);
    const QStringList linhas = Mensagens().first().split('\n');
    EXPECT_EQ(linhas.first(), "Operação concluída!");
    ASSERT_GE(linhas.size(), 2);
    EXPECT_TRUE(linhas[1].contains("OUTRA")) << linhas[1].toStdString();
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_EQ(janela->Totais().N(), 2);
    EXPECT_TRUE(Escolhidas().isEmpty());
}

TEST_F(ExecucaoNaJanela, WhenNothingCanBeDeclaredNoFileIsWrittenAndTheWindowStays)
{
    // The second click unchooses EMPA and clears the parameters again, so they are then typed by
    // hand.
    ClicarEntrada(0);  // fills the parameters
    ClicarEntrada(0);
    janela->Campo[2]->setValor("501234567");
    janela->Campo[3]->setValor("1234");
    janela->Campo[4]->setValor("211111111");
    janela->Campo[5]->setValor("222222222");
    // OUTRA alone can be declared by nothing, so no file is written and the window keeps its
    // state.
    Declarar({2}, destino);
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().contains("OUTRA"));
    EXPECT_TRUE(Mensagens().first().contains("Nenhum ficheiro foi gravado."));
    EXPECT_FALSE(QFile::exists(destino));
    EsperarJanelaIntacta({"OUTRA"}, destino);
}

TEST_F(ExecucaoNaJanela, AFailedRunSaysWhereAndLeavesTheWindowAsItWas)
{
    // A folder that does not exist makes the write fail during EMPA; the wait cursor must still be
    // restored afterwards.
    const QString semPasta = pasta.filePath("nao-existe/m10.txt");
    Declarar({0}, semPasta);
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().startsWith("A declaração parou na base de dados EMPA."))
        << Mensagens().first().toStdString();
    EXPECT_FALSE(QFile::exists(semPasta));
    EsperarJanelaIntacta({"EMPA"}, semPasta);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExecucaoNaJanela, NothingChosenAsksForACompanyAndKeepsWhatWasTyped)
{
    ClicarEntrada(0);
    ClicarEntrada(0);  // unchosen again: the parameters go too
    // Fields 2 to 5 are the four parameters that Parametros() returns.
    for (int i = 2; i <= 5; ++i) janela->Campo[i]->setValor("1");
    Declarar({}, destino);
    EXPECT_EQ(Mensagens(), QStringList{"Deve selecionar pelo menos uma empresa!"});
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_EQ(janela->Campo[1]->valor(), QDir::toNativeSeparators(destino));
    EXPECT_EQ(Parametros(), (QStringList{"1", "1", "1", "1"}));
}

TEST_F(ExecucaoNaJanela, ARefusedValidationRunsNothing)
{
    // An empty file name is refused before any database is read, so the totals stay at zero
    // entries and the choice is kept.
    Declarar({0, 1}, "");
    EXPECT_EQ(Mensagens(), QStringList{"Deve selecionar um ficheiro!"});
    EXPECT_EQ(Escolhidas(), (QStringList{"EMPA", "EMPB"}));
    EXPECT_EQ(janela->Totais().N(), 0);
}

// Watches for the progress window of a run.
class VigiaProgresso : public QObject {
public:
    // On each show of a QProgressDialog, records whether it is modal and whether the wait cursor
    // is set at that moment. Returning false lets every event through.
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
    // Runs when the final message shows. The flag ends false only if, at that moment, no override
    // cursor is set and no progress window is visible.
    CaixaMensagem::AoMostrar([&](const CaixaMensagem::Mensagem&) {
        progressoAoAvisar = QApplication::overrideCursor() != nullptr;
        for (QWidget* w : QApplication::topLevelWidgets()) {
            if (qobject_cast<QProgressDialog*>(w) && w->isVisible()) progressoAoAvisar = true;
        }
    });
    // A zero wait makes the progress window appear at once, even for this short run.
    janela->DefinirEsperaProgresso(std::chrono::milliseconds(0));
    Declarar({0, 1}, destino);
    qApp->removeEventFilter(&vigia);

    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().startsWith("Operação concluída!\n")) << Mensagens().first().toStdString();
    EXPECT_GE(vigia.mostrado, 1);
    EXPECT_TRUE(vigia.modal);
    EXPECT_TRUE(vigia.cursorOcupado);
    EXPECT_FALSE(progressoAoAvisar);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(ExecucaoNaJanela, CancelarInTheProgressWindowStopsTheRunAndLeavesTheFileAsItWas)
{
    {
        // Writes an earlier content that a cancelled run must leave untouched; the block closes
        // the file before the run.
        QFile antigo(destino);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("anterior");
    }
    // Presses "Cancelar" as soon as the progress window shows.
    class Cancelador : public QObject {
    public:
        bool eventFilter(QObject* objeto, QEvent* evento) override
        {
            auto* progresso = qobject_cast<QProgressDialog*>(objeto);
            if (progresso && evento->type() == QEvent::Show) {
                // Defers the click to the event loop so the dialog finishes showing before
                // Cancelar is pressed. With the dialog as context, the call is dropped if the
                // dialog is destroyed first.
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
        int* premido = nullptr;
    } cancelador;
    int premido = 0;
    cancelador.premido = &premido;
    qApp->installEventFilter(&cancelador);
    janela->DefinirEsperaProgresso(std::chrono::milliseconds(0));
    Declarar({0, 1}, destino);
    qApp->removeEventFilter(&cancelador);

    // Exactly one press is expected, so the run stopped at the first progress window.
    EXPECT_EQ(premido, 1);
    ASSERT_EQ(Mensagens().size(), 1);
    EXPECT_TRUE(Mensagens().first().contains("cancelada pelo utilizador")) << Mensagens().first().toStdString();
    EXPECT_TRUE(Mensagens().first().contains("Nenhum ficheiro foi gravado")) << Mensagens().first().toStdString();
    QFile depois(destino);
    ASSERT_TRUE(depois.open(QIODevice::ReadOnly));
    EXPECT_EQ(depois.readAll(), QByteArray("anterior"));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The window is left as it was, to confirm again.
    EXPECT_EQ(Escolhidas(), (QStringList{"EMPA", "EMPB"}));
}

}  // namespace
}  // namespace m10::teste
