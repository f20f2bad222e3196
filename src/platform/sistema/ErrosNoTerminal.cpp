/*
 * True only when the standard error descriptor is a terminal, by each platform's own check.
 */
#include "platform/sistema/ErrosNoTerminal.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace m10 {

bool errosNoTerminal()
{
#ifdef Q_OS_WIN
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace m10
