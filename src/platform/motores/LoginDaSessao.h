#pragma once

#include "platform/definicoes/DefinicoesLigacao.h"

#include <QString>

namespace m10 {

// Whether a Windows login here is the signed-in user's own, which the
// system's SQL Server drivers present by themselves (Windows), rather than a
// domain account typed with its password (FreeTDS, elsewhere).
bool loginWindowsDaSessao();

// Whether these settings log in as the signed-in Windows user: then no user
// name or password is wanted, asked for or stored.
bool loginDaSessao(const DefinicoesLigacao& definicoes);

// The signed-in user as SQL Server sees a Windows login, DOMINIO\utilizador
// (the computer's name where there is no domain); empty away from Windows.
QString utilizadorSessaoWindows();

}  // namespace m10
