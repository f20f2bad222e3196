#pragma once

#include <QByteArray>
#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace m10::teste {

// Whether the tests run under Wine rather than on Windows itself: some of
// Windows' parts are then the host's (the ODBC driver is the host's FreeTDS).
inline bool sobWine()
{
#ifdef Q_OS_WIN
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    return ntdll && GetProcAddress(ntdll, "wine_get_version");
#else
    return false;
#endif
}

// Under Wine a test program runs with Wine's error messages on
// (teste_wine.sh); the programs it starts get the caller's WINEDEBUG back,
// so that what they print, which the tests read, is theirs alone.
inline void devolverWinedebugAosProgramas()
{
    if (!qEnvironmentVariableIsSet("M10_WINEDEBUG")) return;
    if (const QByteArray doChamador = qgetenv("M10_WINEDEBUG"); doChamador.isEmpty()) {
        qunsetenv("WINEDEBUG");
    } else {
        qputenv("WINEDEBUG", doChamador);
    }
    qunsetenv("M10_WINEDEBUG");
}

}  // namespace m10::teste
