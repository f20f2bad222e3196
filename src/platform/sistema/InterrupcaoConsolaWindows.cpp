#include "platform/sistema/InterrupcaoConsola.h"

#include "platform/sistema/PedidoInterrupcao.h"

#include <windows.h>

namespace m10 {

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
            return pedidoInterrupcao.exchange(true) ? FALSE : TRUE;
        case CTRL_CLOSE_EVENT:
            // The console window was closed. The process ends when this
            // returns: the run gets the few seconds the system allows to
            // finish what it is writing.
            pedidoInterrupcao = true;
            for (int i = 0; i < 90 && !execucaoTerminada.load(); ++i) Sleep(50);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

InterrupcaoConsola::InterrupcaoConsola()
{
    pedidoInterrupcao = false;
    execucaoTerminada = false;
    SetConsoleCtrlHandler(aoControlar, TRUE);
}

InterrupcaoConsola::~InterrupcaoConsola()
{
    execucaoTerminada = true;
    SetConsoleCtrlHandler(aoControlar, FALSE);
}

}  // namespace m10
