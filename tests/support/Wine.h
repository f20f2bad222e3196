#pragma once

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

}  // namespace m10::teste
