#include "platform/sistema/InterrupcaoConsola.h"

#include "platform/sistema/PedidoInterrupcao.h"

#include <csignal>
#include <iterator>

namespace m10 {

namespace {

constexpr int Sinais[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction anteriores[std::size(Sinais)];

void aoReceberSinal(int)
{
    pedidoInterrupcao.store(true);
}

}  // namespace

InterrupcaoConsola::InterrupcaoConsola()
{
    pedidoInterrupcao = false;
    struct sigaction accao = {};
    accao.sa_handler = aoReceberSinal;
    sigemptyset(&accao.sa_mask);
    // Back to the default after the first: a second Ctrl-C ends the program.
    accao.sa_flags = SA_RESETHAND;
    for (std::size_t i = 0; i < std::size(Sinais); ++i) {
        sigaction(Sinais[i], nullptr, &anteriores[i]);
        // Started not to heed a signal (nohup): it stays so.
        if (anteriores[i].sa_handler == SIG_IGN) continue;
        sigaction(Sinais[i], &accao, nullptr);
    }
}

InterrupcaoConsola::~InterrupcaoConsola()
{
    for (std::size_t i = 0; i < std::size(Sinais); ++i) sigaction(Sinais[i], &anteriores[i], nullptr);
}

}  // namespace m10
