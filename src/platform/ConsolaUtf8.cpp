/*
 * Switches a Windows console's output code page to UTF-8 for the object's lifetime and restores
 * the previous one on destruction; elsewhere it does nothing.
 */
#include "platform/ConsolaUtf8.h"

#ifdef _WIN32
#include <windows.h>
#endif

namespace m10 {

#ifdef _WIN32

ConsolaUtf8::ConsolaUtf8()
{
    const UINT atual = GetConsoleOutputCP();  // 0 without a console
    // anterior_ stays 0 without a console, when already UTF-8 or when the switch fails, so the
    // destructor then changes nothing.
    if (atual != 0 && atual != CP_UTF8 && SetConsoleOutputCP(CP_UTF8)) anterior_ = atual;
}

ConsolaUtf8::~ConsolaUtf8()
{
    if (anterior_ != 0) SetConsoleOutputCP(anterior_);
}

#else

ConsolaUtf8::ConsolaUtf8() = default;

ConsolaUtf8::~ConsolaUtf8() = default;

#endif

}  // namespace m10
