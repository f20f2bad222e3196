#include "support/Wine.h"

#include <QApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    m10::teste::devolverWinedebugAosProgramas();
    // Test discovery runs this program without the test's environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Under Wine the offscreen platform has no fonts of its own, and Wine
    // keeps the host's QT_ variables from the program: the Windows leg names
    // a folder of the host's fonts here, so that text is measured as it is
    // drawn.
    if (qEnvironmentVariableIsSet("M10_FONTES")) qputenv("QT_QPA_FONTDIR", qgetenv("M10_FONTES"));
    QApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
