/*
 * Switches a Windows console's output code page to UTF-8 for the object's lifetime; elsewhere it
 * does nothing.
 */
#include "platform/sistema/ConsolaUtf8.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace m10 {

#ifdef Q_OS_WIN

ConsolaUtf8::ConsolaUtf8()
{
    const UINT atual = GetConsoleOutputCP();  // 0 without a console
    // Only a real change is remembered, so otherwise the destructor restores nothing.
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
