#pragma once

#include "declaration/execucao/Relogio.h"

#include <QString>

#include <functional>
#include <optional>

namespace m10 {

// What the command line takes from the process, so tests can give their own.
struct AmbienteCli {
    QString pastaPrograma;                    // where the settings file lives
    std::optional<QString> passwordAmbiente;  // MODELO10_PASSWORD, when set
    const Relogio* relogio = nullptr;         // today's date; the system clock when null
    bool errosNoTerminal = false;             // standard error is a terminal: progress may be shown
    // Asks a person at a terminal for a password, without echo; nothing when
    // there is no one to ask (standard input is not a terminal), or unset.
    std::function<std::optional<QString>(const QString& pergunta)> perguntarPassword = {};
};

AmbienteCli ambienteDoProcesso();

}  // namespace m10
