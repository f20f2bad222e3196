/*
 * Reads a password from a Windows console. The question goes to the console's screen buffer,
 * opened as CONOUT$, so it reaches the screen even when standard error is redirected. Echo is off
 * only while reading, and the saved mode is restored afterwards.
 */
#include "platform/sistema/PasswordNoTerminal.h"

#include <windows.h>

namespace m10 {

std::optional<QString> lerPasswordNoTerminal(const QString& pergunta)
{
    const HANDLE entrada = GetStdHandle(STD_INPUT_HANDLE);
    DWORD modo = 0;
    // Not a console: a pipe or a file, no one to ask.
    if (entrada == INVALID_HANDLE_VALUE || !GetConsoleMode(entrada, &modo)) return std::nullopt;
    // The question through the console's own wide call, whatever its code page.
    const HANDLE erros = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE,
                                     FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0, nullptr);
    const auto escrever = [erros](const QString& texto) {
        if (erros == INVALID_HANDLE_VALUE) return;
        DWORD escritos = 0;
        WriteConsoleW(erros, reinterpret_cast<const wchar_t*>(texto.utf16()),
                      static_cast<DWORD>(texto.size()), &escritos, nullptr);
    };
    escrever(pergunta);
    // Line input stays on, so the console hands back nothing until Enter; the characters then come
    // one per call below.
    SetConsoleMode(entrada, (modo & ~static_cast<DWORD>(ENABLE_ECHO_INPUT)) | ENABLE_LINE_INPUT);
    QString linha;
    bool fim = false;
    wchar_t letra = 0;
    DWORD lidos = 0;
    while (ReadConsoleW(entrada, &letra, 1, &lidos, nullptr) && lidos == 1) {
        if (letra == L'\n') {
            fim = true;
            break;
        }
        // Enter arrives as CR LF: the CR is dropped and the LF ends the line.
        if (letra != L'\r') linha += QChar(static_cast<char16_t>(letra));
    }
    SetConsoleMode(entrada, modo);
    escrever(QStringLiteral("\r\n"));
    if (erros != INVALID_HANDLE_VALUE) CloseHandle(erros);
    // Nothing only when reading stopped, with nothing read, before an end of line. An Enter alone
    // gives an empty password.
    if (!fim && linha.isEmpty()) return std::nullopt;
    return linha;
}

}  // namespace m10
