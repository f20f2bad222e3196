#pragma once

#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/motores/DescricaoLigacao.h"

#include <QString>

namespace m10 {

// Whether a Windows login here is the signed-in user's own, which the
// system's SQL Server drivers present by themselves (Windows), rather than
// one FreeTDS makes (elsewhere): with the session's Kerberos ticket when no
// user is named, or as a domain account typed with its password.
bool loginWindowsDaSessao();

// Whether these settings log in with the session's own credentials: a
// Windows login on Windows (the signed-in user), or elsewhere one that names
// no user (the session's Kerberos ticket). Then no user name or password is
// wanted, asked for or stored.
bool loginDaSessao(const DefinicoesLigacao& definicoes);

// The settings as such a login takes them: a name or password given is not used.
DefinicoesLigacao semContaDigitada(DefinicoesLigacao definicoes);

// Whether the driver logs in with the session's own credentials: SQL
// Server's drivers the signed-in Windows user, FreeTDS the session's
// Kerberos ticket for a Windows login that names no user.
bool ligacaoDaSessao(const DescricaoLigacao& descricao);

// Who such a login is: the signed-in user as SQL Server sees a Windows login,
// DOMINIO\utilizador (the computer's name where there is no domain); away
// from Windows the principal of the session's Kerberos ticket
// (utilizador@DOMINIO), empty without one.
QString utilizadorSessaoWindows();

}  // namespace m10
