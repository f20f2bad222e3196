#include "platform/sistema/FalhaInterna.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstring>
#endif

namespace m10 {

#ifdef Q_OS_WIN
namespace {

int estadoFalha = 1;

// Written with nothing but the system's own calls: a crashed process may
// have its heap or its locks in any state. The line ends as the program's
// other lines do on Windows.
LONG WINAPI aoFalhar(EXCEPTION_POINTERS* excecao)
{
    static const char antes[] = "O programa parou por uma falha interna (exceção 0x";
    static const char depois[] = "), sem acabar o que fazia. Repita o comando.\r\n";
    char codigo[8];
    DWORD numero = excecao && excecao->ExceptionRecord ? excecao->ExceptionRecord->ExceptionCode : 0;
    for (int i = 7; i >= 0; --i, numero >>= 4) codigo[i] = "0123456789ABCDEF"[numero & 0xF];
    const HANDLE erros = GetStdHandle(STD_ERROR_HANDLE);
    if (erros != nullptr && erros != INVALID_HANDLE_VALUE) {
        DWORD escritos = 0;
        WriteFile(erros, antes, static_cast<DWORD>(std::strlen(antes)), &escritos, nullptr);
        WriteFile(erros, codigo, sizeof codigo, &escritos, nullptr);
        WriteFile(erros, depois, static_cast<DWORD>(std::strlen(depois)), &escritos, nullptr);
    }
    TerminateProcess(GetCurrentProcess(), static_cast<UINT>(estadoFalha));
    return EXCEPTION_EXECUTE_HANDLER;
}

}  // namespace

void terminarNaFalhaInterna(int estado)
{
    estadoFalha = estado;
    SetUnhandledExceptionFilter(aoFalhar);
}
#else
void terminarNaFalhaInterna(int)
{
}
#endif

}  // namespace m10
