/*
 * Reads a password on POSIX systems. Echo is turned off with termios only for the read, and the
 * saved settings are put back afterwards, whatever was typed.
 */
#include "platform/sistema/PasswordNoTerminal.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace m10 {

std::optional<QString> lerPasswordNoTerminal(const QString& pergunta)
{
    if (isatty(STDIN_FILENO) != 1) return std::nullopt;
    termios antes{};
    if (tcgetattr(STDIN_FILENO, &antes) != 0) return std::nullopt;
    std::fputs(pergunta.toUtf8().constData(), stderr);
    std::fflush(stderr);
    termios semEco = antes;
    semEco.c_lflag &= ~static_cast<tcflag_t>(ECHO);
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &semEco);
    std::string linha;
    int c = 0;
    while ((c = std::getchar()) != EOF && c != '\n') linha.push_back(static_cast<char>(c));
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &antes);
    // The Enter the terminal did not echo.
    std::fputs("\n", stderr);
    std::fflush(stderr);
    // Nothing only when input ended before any character. An Enter alone gives an empty password.
    if (c == EOF && linha.empty()) return std::nullopt;
    return QString::fromUtf8(linha);
}

}  // namespace m10
