// The window of a batch's results as an office meets it: thirty companies,
// long paths and reasons, failures and warnings, on the screens the offices
// have, worked with the keyboard alone.

#include "TamanhoEcra.h"
#include "gui/JanelaResultadoLote.h"
#include "support/Interacao.h"
#include "support/RespostasTeste.h"
#include "support/TextoPdf.h"

#include <QApplication>
#include <QDir>
#include <QFontMetrics>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

const QString Pasta =
    QDir::cleanPath(QDir::tempPath() + "/gabinete de contabilidade/clientes/declaracoes anuais");

// Every third company failed, every third has warnings; the amounts as wide
// as a large company's.
ResumoLote escritorio(int empresas)
{
    ResultadoLote resultado;
    for (int i = 0; i < empresas; ++i) {
        EmpresaLote e;
        e.nif = QString::number(501000000 + i);
        e.bases = {QStringLiteral("SALARIOS_FILIAL_NORTE_%1").arg(i),
                   QStringLiteral("SALARIOS_SEDE_%1").arg(i)};
        if (i % 3 == 1) {
            e.desfecho = EmpresaLote::Desfecho::Falhou;
            e.razao = QStringLiteral("falta Repartição de Finanças, NIF do TOC, NIF do Representante Legal");
            e.falha = Falha{Origem::Dados, QStringLiteral("O registo da empresa não tem os valores.")};
        } else {
            e.desfecho = EmpresaLote::Desfecho::Declarada;
            e.funcionarios = 32000;
            for (Moeda& total : e.totais) total = Moeda::deDezMilesimas(-19921203341);
            e.ficheiro = Pasta + "/modelo10-2024-" + e.nif + ".txt";
            if (i % 3 == 2) {
                e.avisos.nifs = {{"123456780", "funcionário 7"}};
                e.avisos.repetidos = {{"600000001", {{"2", e.bases[0]}, {"3", e.bases[1]}}}};
            }
        }
        resultado.empresas.append(e);
    }
    resultado.ignoradas = {"OUTRA"};
    return ResumoLote::de(resultado, *Ano::deTexto(u"2024"), Pasta, QDate(2025, 3, 14));
}

class JanelaResultadoLoteTeste : public ::testing::Test {
protected:
    void SetUp() override { RespostasTeste::ativar(); }
    void TearDown() override { RespostasTeste::desativar(); }

    TamanhoEcra ecra;
};

// Every column in view and whole where it must be (amounts never cut), the
// totals in view however many rows scroll, the window within the screen and
// as tall as the screen lets it be.
TEST_F(JanelaResultadoLoteTeste, CabeNoEcraComTodasAsColunasEOsTotais)
{
    for (const QSize tamanho : {QSize(1024, 768), QSize(1280, 900), QSize(1920, 1080)}) {
        SCOPED_TRACE(tamanho.width());
        ASSERT_TRUE(ecra.definir(tamanho));
        JanelaResultadoLote janela(escritorio(30));
        janela.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
        const QRect area = janela.screen()->availableGeometry();
        EXPECT_TRUE(area.contains(janela.frameGeometry()));
        QTableWidget* t = janela.tabela;
        EXPECT_EQ(t->horizontalScrollBar()->maximum(), 0);
        // Rows that do not all fit scroll in a window as tall as the screen lets it be; at 768 they never
        // fit.
        if (tamanho.height() == 768) {
            EXPECT_GT(t->verticalScrollBar()->maximum(), 0);
        }
        if (t->verticalScrollBar()->maximum() > 0) {
            EXPECT_GE(janela.height(), area.height() * 8 / 10);
        }
        for (int c = 0; c < t->columnCount(); ++c) {
            SCOPED_TRACE(t->horizontalHeaderItem(c)->text().toStdString());
            EXPECT_LE(t->columnViewportPosition(c) + t->columnWidth(c), t->viewport()->width());
            EXPECT_EQ(janela.totais->columnWidth(c), t->columnWidth(c));
            const bool montante = c >= 2 && c <= 6;
            if (!montante) continue;
            for (QTableWidget* tabela : {t, janela.totais}) {
                const QTableWidgetItem* item = tabela->item(0, c);
                ASSERT_TRUE(item);
                EXPECT_LT(QFontMetrics(item->font()).horizontalAdvance(item->text()), tabela->columnWidth(c))
                    << item->text().toStdString();
            }
        }

        // The totals stay under the rows, whichever rows are shown.
        t->scrollToBottom();
        for (const int ponta : {0, t->verticalScrollBar()->maximum()}) {
            t->verticalScrollBar()->setValue(ponta);
            EXPECT_TRUE(janela.totais->isVisible());
            EXPECT_TRUE(janela.rect().contains(janela.totais->geometry()));
            EXPECT_GE(janela.totais->geometry().top(), t->geometry().bottom());
            EXPECT_EQ(janela.totais->item(0, 0)->text(), "Totais");
            EXPECT_TRUE(janela.totais->viewport()->rect().contains(
                janela.totais->visualItemRect(janela.totais->item(0, 6))));
        }

        // The company's tax number and its file's name are never cut: the
        // text and the margins a cell draws it within.
        const int margens = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) + 1);
        for (int linha = 0; linha < t->rowCount(); ++linha) {
            for (const int c : {0, 7}) {
                const QTableWidgetItem* item = t->item(linha, c);
                if (c == 7 && linha % 3 == 1) continue;  // a failure, which may be cut
                EXPECT_LE(QFontMetrics(item->font()).horizontalAdvance(item->text()) + margens,
                          t->columnWidth(c))
                    << item->text().toStdString();
            }
        }

        // What a column cuts, its tooltip has whole, the file's full path first.
        const QTableWidgetItem* ficheiro = t->item(0, 7);
        EXPECT_TRUE(
            ficheiro->toolTip().contains(QDir::toNativeSeparators(Pasta + "/modelo10-2024-501000000.txt")))
            << ficheiro->toolTip().toStdString();
        const QTableWidgetItem* bases = t->item(0, 1);
        EXPECT_TRUE(bases->toolTip().startsWith("SALARIOS_FILIAL_NORTE_0, SALARIOS_SEDE_0"));
    }
}

// A failure and a warning are marked in words, colour and icon alike; the
// counts above the table say how many have warnings.
TEST_F(JanelaResultadoLoteTeste, FalhasEAvisosMarcadosSemSerSoPelaCor)
{
    JanelaResultadoLote janela(escritorio(3));
    QTableWidget* t = janela.tabela;
    const QColor normal = t->palette().color(QPalette::Text);
    const auto marcada = [&](int linha, int coluna, const QString& texto) {
        const QTableWidgetItem* item = t->item(linha, coluna);
        EXPECT_EQ(item->text(), texto);
        EXPECT_FALSE(item->icon().isNull());
        EXPECT_NE(item->foreground().color(), normal);
    };
    marcada(1, 7, "FALHOU: falta Repartição de Finanças, NIF do TOC, NIF do Representante Legal");
    marcada(2, 8, "NIF inválido, NIF em mais de um registo J02");
    for (const int linha : {0, 2}) EXPECT_TRUE(t->item(linha, 7)->icon().isNull());
    EXPECT_TRUE(t->item(0, 8)->text().isEmpty());
    // The first failure is chosen, its whole message under the table.
    EXPECT_EQ(t->currentRow(), 1);
    EXPECT_EQ(janela.detalhe->toPlainText(), "O registo da empresa não tem os valores.");
}

// Tab goes table, message, buttons and back, the table one stop whose rows
// the arrows walk; the focus shows on the buttons; Enter presses the button
// that has it, else "Fechar"; "Guardar resumo…" proposes its name in the
// batch's folder.
TEST_F(JanelaResultadoLoteTeste, SoComOTeclado)
{
    JanelaResultadoLote janela(escritorio(5));
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    EXPECT_EQ(QApplication::focusWidget(), janela.btFechar);

    janela.tabela->setFocus();
    const int antes = janela.tabela->currentRow();
    teclar(&janela, Qt::Key_Down);
    EXPECT_EQ(janela.tabela->currentRow(), antes + 1);

    // The buttons in the order the platform lays them out.
    QList<QWidget*> ordem{janela.btGuardar, janela.btFechar};
    if (janela.btFechar->mapTo(&janela, QPoint()).x() < janela.btGuardar->mapTo(&janela, QPoint()).x())
        std::swap(ordem[0], ordem[1]);
    ordem.prepend(janela.detalhe);
    ordem.append(janela.tabela);
    for (QWidget* seguinte : ordem) {
        teclar(&janela, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), seguinte) << seguinte->metaObject()->className();
    }
    for (qsizetype i = ordem.size() - 2; i >= 0; --i) {
        teclar(&janela, Qt::Key_Backtab);
        EXPECT_EQ(QApplication::focusWidget(), ordem[i]) << ordem[i]->metaObject()->className();
    }

    // On "Guardar resumo…" the focus shows: the button is drawn otherwise than without it.
    janela.btGuardar->setFocus(Qt::TabFocusReason);
    const QImage comFoco = janela.btGuardar->grab().toImage();
    janela.tabela->setFocus(Qt::TabFocusReason);
    EXPECT_NE(janela.btGuardar->grab().toImage(), comFoco);

    janela.btGuardar->setFocus(Qt::TabFocusReason);
    teclar(&janela, Qt::Key_Return);
    const std::optional<DialogoFicheiro::Pedido> pedido = RespostasTeste::ultimoPedido();
    ASSERT_TRUE(pedido);
    EXPECT_EQ(pedido->nome, "modelo10-2024-resumo.pdf");
    EXPECT_EQ(pedido->pastaInicial, Pasta);
    EXPECT_TRUE(janela.isVisible());

    janela.tabela->setFocus();
    teclar(&janela, Qt::Key_Return);
    EXPECT_FALSE(janela.isVisible());
    EXPECT_EQ(janela.result(), QDialog::Accepted);
}

// On paper what a column cannot hold goes on over further lines of its row:
// every word of a long reason and of the warnings is printed, no amount cut,
// however narrow the page leaves the columns.
TEST_F(JanelaResultadoLoteTeste, NoPapelNadaECortado)
{
    QTemporaryDir dir;
    const QString pdf = dir.filePath("resumo.pdf");
    JanelaResultadoLote janela(escritorio(4));
    janela.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela));
    RespostasTeste::definirProximoFicheiro(pdf);
    clicar(janela.btGuardar);
    ASSERT_TRUE(RespostasTeste::mostradas().isEmpty())
        << RespostasTeste::mostradas().first().texto.toStdString();
    const std::optional<QString> texto = textoPdf(pdf);
    if (!texto) GTEST_SKIP() << "pdftotext não está instalado (scripts/setup.sh)";
    QStringList palavras = texto->simplified().split(u' ');
    for (const QString& esperada :
         QStringLiteral(
             "FALHOU: falta Repartição de Finanças, NIF do TOC, NIF do Representante Legal NIF inválido, "
             "NIF em mais de um registo J02 SALARIOS_SEDE_3 501000003 -1 992 120,3341 -5 976 361,0023")
             .split(u' '))
        EXPECT_TRUE(palavras.contains(esperada)) << esperada.toStdString() << "\n" << texto->toStdString();
    EXPECT_FALSE(texto->contains(u'…')) << texto->toStdString();
}

}  // namespace
}  // namespace m10::teste
