/*
 * Builds the command line's environment from the running process: its folder, the password
 * variable, whether standard error is a terminal, and the terminal prompt.
 */
#include "cli/AmbienteCli.h"

#include "platform/sistema/ErrosNoTerminal.h"
#include "platform/sistema/PasswordNoTerminal.h"

#include <QCoreApplication>

namespace m10 {

AmbienteCli ambienteDoProcesso()
{
    AmbienteCli ambiente;
    ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
    // A variable set to an empty value still counts, giving an empty password rather than none.
    if (qEnvironmentVariableIsSet("MODELO10_PASSWORD")) {
        ambiente.passwordAmbiente = qEnvironmentVariable("MODELO10_PASSWORD");
    }
    ambiente.errosNoTerminal = errosNoTerminal();
    ambiente.perguntarPassword = lerPasswordNoTerminal;
    return ambiente;
}

}  // namespace m10
