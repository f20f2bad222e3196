// The real message box (not the test seam): where it shows, how wide, and
// how it breaks its lines.

#include "controls/CaixaMensagem.h"
#include "support/RespostasTeste.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

namespace m10 {
namespace {

// Turning the recorded answers off makes mostrar build and show a real QMessageBox and block in
// its event loop until a button closes it.
TEST(CaixaMensagemReal, SemJanelaAoCentroComTituloInteiroECaminhosSemQuebras)
{
    teste::RespostasTeste::desativar();
    QRect geometria;
    QString texto;
    // The single-shot timer fires inside that event loop 100 ms later, records the visible box's
    // frame and text, then clicks Ok, which returns mostrar; with no visible box geometria stays
    // null and the assert below fails.
    QTimer::singleShot(100, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* caixa = qobject_cast<QMessageBox*>(w);
            if (!caixa || !caixa->isVisible()) continue;
            geometria = caixa->frameGeometry();
            texto = caixa->text();
            caixa->button(QMessageBox::Ok)->click();
        }
    });
    CaixaMensagem::mostrar(
        nullptr,
        {QMessageBox::Information, QStringLiteral("Informação da declaração anual"),
         QStringLiteral("Feito.\n/tmp/uma pasta/de mim/modelo 10.txt"), QMessageBox::Ok, QMessageBox::Ok});

    ASSERT_TRUE(geometria.isValid());
    const QRect ecra = QGuiApplication::primaryScreen()->availableGeometry();
    // With no parent the box must sit centred on the primary screen's available area, to within 2
    // pixels on each axis.
    EXPECT_LE(std::abs(geometria.center().x() - ecra.center().x()), 2);
    EXPECT_LE(std::abs(geometria.center().y() - ecra.center().y()), 2);
    QFont negrito = QApplication::font();
    negrito.setBold(true);
    // The box must be at least as wide as the title measured in the application font made bold, so
    // the whole title fits.
    EXPECT_GE(geometria.width(), QFontMetrics(negrito).horizontalAdvance("Informação da declaração anual"));
    // Each space in the path line comes back as U+00A0, so wrapping can only break at the newline.
    EXPECT_EQ(texto, QString("Feito.\n/tmp/uma\u00a0pasta/de\u00a0mim/modelo\u00a010.txt"));
}

}  // namespace
}  // namespace m10
