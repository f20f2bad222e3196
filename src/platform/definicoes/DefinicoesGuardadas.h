#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/definicoes/FicheiroConfiguracao.h"

#include <QString>

#include <optional>

namespace m10 {

// The settings file's section that holds the program's settings.
inline constexpr QStringView SeccaoDefinicoes = u"SQL";

// The settings file in the programs' own folder (not the working folder).
QString caminhoConfiguracao(const QString& pastaPrograma);

// Server, login and password as stored in section "SQL" ("Servidor",
// "UserName" through CodificadorTexto, "PassWord" through ProtecaoPassword),
// how the login is made ("Autenticacao", plain text), the queries' time limit
// ("TempoLimiteConsulta", plain seconds) and the encryption ("Encriptacao",
// plain text), the last two written by hand. Missing keys read as empty (the
// others as their defaults); a value that does not decode or read is a
// failure naming its key; a password this user cannot open here, one of cause
// PasswordInacessivel. A limit or a password given (`tempoLimite`,
// `password`) takes the stored one's place, which is then not read.
Resultado<DefinicoesLigacao> lerDefinicoesGuardadas(const FicheiroConfiguracao& ficheiro,
                                                    std::optional<int> tempoLimite = std::nullopt,
                                                    const std::optional<QString>& password = std::nullopt);
// "Autenticacao" alone: a SQL Server login when the key is missing.
Resultado<ModoAutenticacao> lerAutenticacaoGuardada(const FicheiroConfiguracao& ficheiro);
// Server, login, password and how the login is made, in one write, or
// nothing written.
Estado guardarDefinicoes(FicheiroConfiguracao& ficheiro, const DefinicoesLigacao& definicoes);

}  // namespace m10
