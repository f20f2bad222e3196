/*
 * Runs every Google Test test of a console test program under a QCoreApplication.
 */
#include "support/Wine.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    m10::teste::devolverWinedebugAosProgramas();
    QCoreApplication app(argc, argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
