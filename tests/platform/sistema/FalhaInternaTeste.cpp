#include "platform/sistema/FalhaInterna.h"

#include <QtGlobal>

#include <gtest/gtest.h>

#include <thread>

using namespace m10;

#ifdef Q_OS_WIN
namespace {

void falharNumFio()
{
    std::thread([] {
        volatile int* nenhum = nullptr;
        *nenhum = 1;
    }).join();
}

}  // namespace

// A crash on a worker thread ends the process with the status asked for and
// says so, where it would otherwise end with the system's dialog, or under
// Wine with a status of 0.
TEST(FalhaInternaDeathTest, UmaFalhaNumFioTerminaComOEstadoDadoEUmaLinha)
{
    EXPECT_EXIT(
        {
            terminarNaFalhaInterna(3);
            falharNumFio();
        },
        ::testing::ExitedWithCode(3), "falha interna \\(exce.*0xC0000005\\)");
}
#endif
