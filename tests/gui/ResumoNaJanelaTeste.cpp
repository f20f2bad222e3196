// The end of a run in the window: the final box, its "Guardar resumo…", and
// the report it saves.

#include "JanelaPrincipal.h"
#include "support/ImpressaoQt.h"
#include "support/LerFicheiro.h"
#include "support/RespostasTeste.h"
#include "support/TextoPdf.h"

#include <QFile>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

namespace m10::teste {
namespace {

// Fixture with two payroll databases and an open window. A hook in RespostasTeste records every
// box shown and answers it. Each box passes through travao, so a box that keeps reappearing cannot
// hold the test forever.
class ResumoNaJanela : public JanelaPrincipal {
protected:
    void SetUp() override
    {
        JanelaPrincipal::SetUp();
        criarBase("EMPA", empresaA());
        criarBase("EMPB", empresaB());
        abrirJanela();
        destino = pasta.filePath("m10.txt");
        // This is the default hook for every box: it only counts the box through travao and queues
        // no answer of its own.
        teste::RespostasTeste::aoMostrar([this](const CaixaMensagem::Mensagem&) { travao(); });
    }

    // A box that keeps coming back would hold the test forever: past a few, OK.
    void travao()
    {
        // The seventh box and every box after it gets OK queued as its answer. Reset caixas to 0
        // before each run, or boxes from an earlier run shorten the allowance.
        if (++caixas > 6) teste::RespostasTeste::definirProximaResposta(QMessageBox::Ok);
    }

    // Both companies and the file chosen; the run starts with `btConf`.
    void preparar()
    {
        clicarEntrada(0);
        clicarEntrada(1);
        teste::RespostasTeste::definirProximoFicheiro(destino);
        // btFx1 opens the file chooser, which takes destino as queued just before it.
        clicar(janela->btFx1);
        janela->Campo[0]->setFocus();
        // Any box the chooser showed is dropped here, so tests count only the boxes of the run.
        teste::RespostasTeste::limparMostradas();
    }

    // Confirms, pressing "Guardar resumo…" once for each path given, each
    // answered in the file dialog by that path, then OK.
    void declararEGuardar(const QStringList& caminhos)
    {
        preparar();
        caixas = 0;
        qsizetype seguinte = 0;
        // A box offering Save gets Save plus the next path while paths remain. With {pdf, csv}:
        // the first box saves pdf, the box that comes back saves csv, and the third box, with
        // seguinte at 2, gets no answer from here.
        teste::RespostasTeste::aoMostrar([&](const CaixaMensagem::Mensagem& m) {
            travao();
            if (seguinte < caminhos.size() && m.botoes.testFlag(QMessageBox::Save)) {
                teste::RespostasTeste::definirProximaResposta(QMessageBox::Save);
                teste::RespostasTeste::definirProximoFicheiro(caminhos[seguinte++]);
            }
        });
        clicar(janela->btConf);
        // The hook is set back at once because the previous lambda captured caminhos and seguinte
        // by reference, and they go out of scope when this method returns.
        teste::RespostasTeste::aoMostrar([this](const CaixaMensagem::Mensagem&) { travao(); });
    }

    // The declaration file chosen in preparar, m10.txt in the test's folder.
    QString destino;
    // The number of boxes seen since the last reset, read by travao.
    int caixas = 0;
};

TEST_F(ResumoNaJanela, TheFinalBoxKeepsOkAsItsDefaultAndOffersTheReport)
{
    preparar();
    clicar(janela->btConf);
    const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
    // Exactly one box: Save was never answered, so the box did not come back.
    ASSERT_EQ(mostradas.size(), 1);
    const CaixaMensagem::Mensagem& m = mostradas.first();
    EXPECT_TRUE(m.texto.startsWith("Operação concluída!\n"));
    EXPECT_EQ(m.titulo, "Informação");
    EXPECT_EQ(m.botoes, QMessageBox::Ok | QMessageBox::Save);
    EXPECT_EQ(m.omissao, QMessageBox::Ok);
    EXPECT_EQ(m.escape, QMessageBox::Ok);
    using Texto = std::pair<QMessageBox::StandardButton, QString>;
    EXPECT_EQ(m.textos, (QList<Texto>{{QMessageBox::Save, "Guardar resumo…"}}));
    // OK closed it: nothing was asked, and the window is ready for the next one.
    EXPECT_EQ(teste::RespostasTeste::ultimoPedido()->filtro, "(*.txt)");
    // After a completed run the file field is cleared.
    EXPECT_EQ(janela->Campo[1]->valor(), "");
}

TEST_F(ResumoNaJanela, GuardarResumoSavesPdfOrCsvByTheChosenNameAndTheBoxComesBack)
{
    const QString pdf = pasta.filePath("resumo.pdf");
    const QString csv = pasta.filePath("resumo.CSV");
    // The CSV name has an upper-case extension, yet it is still written as CSV. The ending of the
    // name picks the format without regard to case.
    declararEGuardar({pdf, csv});

    const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
    ASSERT_EQ(mostradas.size(), 3);
    EXPECT_FALSE(mostradas[0].texto.contains("Resumo gravado"));
    // The second box is the first box's text with the saved path appended, so the report adds to
    // the summary rather than replacing it.
    EXPECT_TRUE(mostradas[1].texto.startsWith(mostradas[0].texto + "\nResumo gravado em:\n"));
    EXPECT_TRUE(mostradas[2].texto.endsWith(
        QStringLiteral("Resumo gravado em:\n%1").arg(QDir::toNativeSeparators(csv))));
    const std::optional<DialogoFicheiro::Pedido> pedido = teste::RespostasTeste::ultimoPedido();
    ASSERT_TRUE(pedido);
    EXPECT_TRUE(pedido->comoGuardar);
    // The save dialog starts in the test's folder, where destino lies.
    EXPECT_EQ(pedido->pastaInicial, pasta.path());
    EXPECT_TRUE(pedido->filtro.contains("(*.pdf)") && pedido->filtro.contains("(*.csv)"))
        << pedido->filtro.toStdString();

    const QByteArray textoCsv = lerFicheiro(csv);
    EXPECT_TRUE(textoCsv.startsWith("\xEF\xBB\xBFModelo 10"));
    // Lines end in CRLF, fields are separated by semicolons, and decimals use a comma. The Totais
    // row sums the three employee rows: 2000,00 + 850,50 + 2000,00 = 4850,50 and 0,00 + 8,51 +
    // 7,00 = 15,51.
    for (const char* linha :
         {"Empresas (bases de dados);EMPA, EMPB\r\n", "NIF da empresa;501234567;NIF inválido\r\n",
          "Registo J02;N.º funcionário;NIF;Rendimentos;Retenções de IRS;Contribuições;"
          "Quotizações sindicais;Aviso\r\n",
          "1;1;123456789;2000,00;150,00;110,00;0,00;\r\n",
          "2;2;234567891;850,50;42,10;0,00;8,51;NIF inválido\r\n",
          "3;7;345678912;2000,00;0,00;0,00;7,00;NIF inválido\r\n",
          "Totais;;;4850,50;192,10;110,00;15,51;\r\n", "Data de gravação;14/02/2025\r\n"}) {
        EXPECT_TRUE(textoCsv.contains(linha)) << linha;
    }

    EXPECT_TRUE(lerFicheiro(pdf).startsWith("%PDF-"));
    const std::optional<QString> texto = textoPdf(pdf);
    // The PDF's text needs pdftotext; without it only the "%PDF-" header check above has run.
    if (!texto) GTEST_SKIP() << "pdftotext não está instalado (scripts/setup.sh)";
    for (const char* parte : {"Modelo 10 – resumo de conferência", "501234567 (NIF inválido)", "EMPA, EMPB",
                              "Totais (3 funcionários)", "4 850,50", "192,10", "Página 1 de 1"}) {
        EXPECT_TRUE(texto->contains(QString::fromUtf8(parte))) << parte << "\n" << texto->toStdString();
    }
    // The employee's line carries its mark.
    bool marcada = false;
    // The line holding NIF 234567891 must carry that employee's income and the invalid-NIF mark.
    // The last such line decides.
    for (const QString& linha : texto->split(u'\n')) {
        if (linha.contains("234567891")) marcada = linha.contains("850,50") && linha.contains("NIF inválido");
    }
    EXPECT_TRUE(marcada) << texto->toStdString();
}

// Only an earlier report of this program is replaced: a clerk's own CSV or
// PDF that happens to have the name stays as it was.
TEST_F(ResumoNaJanela, AReportThatCannotBeSavedSaysWhyAndTheBoxComesBack)
{
    // motivo is a fragment expected in the error box. A null conteudo means no file is created
    // beforehand.
    struct Caso {
        QString caminho;
        const char* motivo;
        QByteArray conteudo = {};  // null: nothing there
    };
    // The cases are a wrong extension, a folder that does not exist, and two existing files that
    // are not reports of this program.
    const Caso casos[] = {
        {pasta.filePath("resumo.txt"), "deve terminar em .pdf ou .csv"},
        {pasta.filePath("nao-existe/resumo.csv"), "resumo.csv"},
        {pasta.filePath("contas.csv"),
         "o ficheiro existente é um ficheiro de texto, não um resumo de conferência.",
         "Conta;Saldo\r\n1;2,00\r\n"},
        {pasta.filePath("fatura.pdf"),
         "o ficheiro existente é um documento PDF, não um resumo de conferência.", "%PDF-1.7\n%\xB5\xB6\n"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.caminho.toStdString());
        // The default-initialised QByteArray is null, unlike a string literal, so isNull tells "no
        // file" apart from given content.
        if (!caso.conteudo.isNull()) {
            QFile ficheiro(caso.caminho);
            ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
            ficheiro.write(caso.conteudo);
        }
        declararEGuardar({caso.caminho});
        const QList<CaixaMensagem::Mensagem> mostradas = teste::RespostasTeste::mostradas();
        // Three boxes: the final box, the final box again with "O resumo não foi gravado." and the
        // reason, then the final box once more with the first box's exact text.
        ASSERT_EQ(mostradas.size(), 3);
        EXPECT_TRUE(mostradas[1].texto.startsWith("O resumo não foi gravado.\n"))
            << mostradas[1].texto.toStdString();
        EXPECT_TRUE(mostradas[1].texto.contains(caso.motivo)) << mostradas[1].texto.toStdString();
        EXPECT_EQ(mostradas[2].texto, mostradas[0].texto);
        // A refused save must create nothing where nothing was, and must leave an existing file
        // unchanged byte for byte.
        if (caso.conteudo.isNull())
            EXPECT_FALSE(QFile::exists(caso.caminho));
        else
            EXPECT_EQ(lerFicheiro(caso.caminho), caso.conteudo);
    }
}

// The real box, not the seam: Enter presses OK, never "Guardar resumo…".
TEST_F(ResumoNaJanela, EnterClosesTheRealBoxWithOk)
{
    preparar();
    // From here on the boxes and dialogs are real and modal, so only the timer can drive them
    // while btConf's click is still running.
    teste::RespostasTeste::desativar();  // from here on the real box, and the real file dialog
    QString padrao, guardar;
    bool dialogoDeFicheiro = false;
    caixas = 0;
    QTimer vigia;
    // Every 20 ms the active modal widget is inspected. A file dialog means Save was pressed; it
    // is rejected so the box returns. On the first box, its default button and Save text are
    // recorded and Return is pressed. A second box means Return did not close it with OK, so OK is
    // clicked to end the test.
    QObject::connect(&vigia, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* dialogo = qobject_cast<QFileDialog*>(modal)) {
            dialogoDeFicheiro = true;
            dialogo->reject();
        } else if (auto* caixa = qobject_cast<QMessageBox*>(modal)) {
            // Should Enter not close it, the box comes back: then OK ends the test.
            if (++caixas > 1) {
                caixa->button(QMessageBox::Ok)->click();
                return;
            }
            if (caixa->defaultButton()) padrao = caixa->defaultButton()->text();
            if (caixa->button(QMessageBox::Save)) guardar = caixa->button(QMessageBox::Save)->text();
            QTest::keyClick(caixa, Qt::Key_Return);
        }
    });
    vigia.start(20);
    clicar(janela->btConf);
    vigia.stop();

    EXPECT_EQ(guardar, "Guardar resumo…");
    // The expected text is taken from a fresh QMessageBox's OK button, so the check holds in
    // whatever language Qt labels it.
    EXPECT_EQ(padrao,
              QMessageBox(QMessageBox::Information, {}, {}, QMessageBox::Ok).button(QMessageBox::Ok)->text());
    EXPECT_FALSE(dialogoDeFicheiro);
    // Only one box was seen: Return closed it on the first try.
    EXPECT_EQ(caixas, 1);
    EXPECT_TRUE(QFile::exists(destino));
    EXPECT_EQ(janela->Campo[1]->valor(), "");
}

}  // namespace
}  // namespace m10::teste
