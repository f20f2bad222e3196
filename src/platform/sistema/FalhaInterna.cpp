#include "platform/sistema/FalhaInterna.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>

#include <cstring>
#include <iterator>
#endif

namespace m10 {

#ifdef Q_OS_WIN
namespace {

int estadoFalha = 1;

// Written with nothing but the system's own calls: a crashed process may
// have its heap or its locks in any state. A console is given the text
// itself (its code page would garble the accents), a file or a pipe the
// UTF-8 bytes.
void escrever(HANDLE erros, bool consola, const char* texto, int tamanho)
{
    DWORD escritos = 0;
    if (!consola) {
        WriteFile(erros, texto, static_cast<DWORD>(tamanho), &escritos, nullptr);
        return;
    }
    wchar_t largo[128];
    const int caracteres =
        MultiByteToWideChar(CP_UTF8, 0, texto, tamanho, largo, static_cast<int>(std::size(largo)));
    WriteConsoleW(erros, largo, static_cast<DWORD>(caracteres), &escritos, nullptr);
}

// The line ends as the program's other lines do on Windows.
LONG WINAPI aoFalhar(EXCEPTION_POINTERS* excecao)
{
    static const char antes[] = "O programa parou por uma falha interna (exceção 0x";
    static const char depois[] = "), sem acabar o que fazia. Repita o comando.\r\n";
    char codigo[8];
    DWORD numero = excecao && excecao->ExceptionRecord ? excecao->ExceptionRecord->ExceptionCode : 0;
    for (int i = 7; i >= 0; --i, numero >>= 4) codigo[i] = "0123456789ABCDEF"[numero & 0xF];
    const HANDLE erros = GetStdHandle(STD_ERROR_HANDLE);
    if (erros != nullptr && erros != INVALID_HANDLE_VALUE) {
        DWORD modo = 0;
        const bool consola = GetConsoleMode(erros, &modo);
        escrever(erros, consola, antes, static_cast<int>(std::strlen(antes)));
        escrever(erros, consola, codigo, sizeof codigo);
        escrever(erros, consola, depois, static_cast<int>(std::strlen(depois)));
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
