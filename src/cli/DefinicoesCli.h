#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/definicoes/ModoAutenticacao.h"

#include <QString>

#include <optional>

namespace m10 {

// Server, user, password, time limit and how the login is made for a
// command-line run. Without a server on the command line they come from the
// settings file; the user named on the command line, a password from the
// environment, a time limit given (`tempoLimite`) and the authentication
// given take precedence (the stored password and limit are then not even
// read). With a server on the command line nothing is read from the file: a
// SQL Server login unless `autenticacao` says otherwise. A Windows login of
// the session's own (the signed-in user on Windows; elsewhere one without a
// user, the session's Kerberos ticket) takes no password, whatever was given. A
// failure says where it comes from, and so the exit status (EstadoSaida): a
// stored password this user cannot open here is the user's to mend (2).
Resultado<DefinicoesLigacao> definicoesCli(const QString& servidor, const QString& utilizador,
                                           const std::optional<QString>& passwordAmbiente,
                                           const QString& pastaPrograma,
                                           std::optional<int> tempoLimite = std::nullopt,
                                           std::optional<ModoAutenticacao> autenticacao = std::nullopt);

// Where a password would have come from, when the login was tried without
// one because neither the environment nor the settings file gave any: the
// likely cause of a refused login, said after it. Empty when one was given,
// even an empty one, or when the login takes none (the session's own).
QString origemPasswordEmFalta(const QString& servidor, const std::optional<QString>& passwordAmbiente,
                              const DefinicoesLigacao& definicoes, const QString& pastaPrograma);

}  // namespace m10
