/*
 * Elsewhere than Windows and macOS, a graphical session is assumed only when a display server or a
 * Qt platform is named in the environment.
 */
#include "platform/sistema/SessaoGrafica.h"

#include <QtGlobal>

namespace m10 {

bool haSessaoGrafica()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") || !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#endif
}

}  // namespace m10
