#include "cli/AmbienteCli.h"

#include "platform/sistema/ErrosNoTerminal.h"

#include <QCoreApplication>

namespace m10 {

AmbienteCli ambienteDoProcesso()
{
    AmbienteCli ambiente;
    ambiente.pastaPrograma = QCoreApplication::applicationDirPath();
    if (qEnvironmentVariableIsSet("MODELO10_PASSWORD")) {
        ambiente.passwordAmbiente = qEnvironmentVariable("MODELO10_PASSWORD");
    }
    ambiente.errosNoTerminal = errosNoTerminal();
    return ambiente;
}

}  // namespace m10
