#pragma once

#include "platform/motores/ErroBaseDados.h"

#include <QString>

#include <optional>

namespace m10 {

// The session's Kerberos ticket, where the driver logs the session in with it
// (FreeTDS, away from Windows), asked of the system's GSSAPI, which the driver
// uses too. On Windows, SQL Server's own drivers ask for their tickets
// themselves and say what failed: there nothing is asked, and nothing told.

// The principal of the session's ticket ("ana@GABINETE.PT"); empty without a valid one.
QString principalBilheteSessao();

// Before such a login: nothing when the session holds a ticket still valid;
// else why not (Causa::SemBilhete), in the library's own words.
std::optional<ErroMotor> faltaBilheteSessao();

// After such a login failed with no word from the server: why, as the domain
// answers when a ticket is asked for the service the driver asked for, SQL
// Server's "MSSQLSvc/HOST:PORT" (HOST completed as the driver completes it).
// A ticket had means that the server could not read it
// (Causa::BilheteRecusado). Nothing where the reason cannot be told.
std::optional<ErroMotor> causaBilheteRecusado(const QString& anfitriao, int porta);

}  // namespace m10
