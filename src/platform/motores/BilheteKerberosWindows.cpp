/*
 * Each session-ticket query answers with nothing: an empty principal, and no failure for a missing
 * or refused ticket.
 */
#include "platform/motores/BilheteKerberos.h"

namespace m10 {

QString principalBilheteSessao()
{
    return {};
}

std::optional<ErroMotor> faltaBilheteSessao()
{
    return std::nullopt;
}

std::optional<ErroMotor> causaBilheteRecusado(const QString&, int)
{
    return std::nullopt;
}

}  // namespace m10
