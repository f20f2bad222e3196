#include "platform/sistema/InterrupcaoConsola.h"

#include <atomic>

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <csignal>
#include <iterator>
#endif

namespace m10 {
namespace {

// Set from a signal handler: only a lock-free atomic may be.
std::atomic<bool> interrupcaoPedida{false};
static_assert(std::atomic<bool>::is_always_lock_free);

}  // namespace

bool InterrupcaoConsola::pedida()
{
    return interrupcaoPedida.load();
}

#ifdef Q_OS_WIN

namespace {

std::atomic<bool> execucaoTerminada{false};

// Runs on a thread of its own, which the system starts for each event (Wine
// too, where a SIGINT to the process is delivered as CTRL_C_EVENT).
//
// Logging off and shutting down are not among them: Windows sends
// CTRL_LOGOFF_EVENT and CTRL_SHUTDOWN_EVENT only to console programs that
// have not loaded user32.dll, and the command line links Qt Gui (for its PDF
// reports), which loads it. Such a program is told by window messages, and
// this one has no window: the system ends it, as a second Ctrl-C does. No
// file is left half-written then either (each is written whole and renamed
// into place), and a lock file left behind is taken over by the next run.
BOOL WINAPI aoControlar(DWORD evento)
{
    switch (evento) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
            // The second one goes to the system's handler, which ends the process.
            return interrupcaoPedida.exchange(true) ? FALSE : TRUE;
        case CTRL_CLOSE_EVENT:
            // The console window was closed. The process ends when this
            // returns: the run gets the few seconds the system allows to
            // finish what it is writing.
            interrupcaoPedida = true;
            for (int i = 0; i < 90 && !execucaoTerminada.load(); ++i) Sleep(50);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

InterrupcaoConsola::InterrupcaoConsola()
{
    interrupcaoPedida = false;
    execucaoTerminada = false;
    SetConsoleCtrlHandler(aoControlar, TRUE);
}

InterrupcaoConsola::~InterrupcaoConsola()
{
    execucaoTerminada = true;
    SetConsoleCtrlHandler(aoControlar, FALSE);
}

#else

namespace {

constexpr int Sinais[] = {SIGINT, SIGTERM, SIGHUP};
struct sigaction anteriores[std::size(Sinais)];

void aoReceberSinal(int)
{
    interrupcaoPedida.store(true);
}

}  // namespace

InterrupcaoConsola::InterrupcaoConsola()
{
    interrupcaoPedida = false;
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

#endif

}  // namespace m10
