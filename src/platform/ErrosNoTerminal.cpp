/*
 * Tells whether standard error is attached to a terminal, through the platform's isatty call.
 */
#include "platform/ErrosNoTerminal.h"

#ifdef _WIN32
#include <io.h>

#include <cstdio>
#else
#include <unistd.h>
#endif

namespace m10 {

bool errosNoTerminal()
{
#ifdef _WIN32
    return _isatty(_fileno(stderr)) != 0;
#else
    return isatty(STDERR_FILENO) == 1;
#endif
}

}  // namespace m10
