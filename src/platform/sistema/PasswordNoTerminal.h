#pragma once

#include <QString>

#include <optional>

namespace m10 {

// Asks a person at the terminal for a password: the question on standard
// error, the answer read from standard input without echo, up to the end of
// the line. Nothing when standard input is not a terminal (a script, a pipe):
// there is no one to ask.
std::optional<QString> lerPasswordNoTerminal(const QString& pergunta);

}  // namespace m10
