#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/definicoes/FicheiroConfiguracao.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace m10 {

// The settings file's name, in the programs' own folder.
inline constexpr QStringView NomeFicheiroConfiguracao = u"Viduva10.zan";

// The settings file's section that holds the program's settings.
inline constexpr QStringView SeccaoDefinicoes = u"SQL";

// The settings file in the programs' own folder (not the working folder).
QString caminhoConfiguracao(const QString& pastaPrograma);

// The key of the queries' time limit, in plain seconds, written by hand.
inline constexpr QStringView ChaveTempoLimiteConsulta = u"TempoLimiteConsulta";

// Server, login and password as stored in section "SQL" ("Servidor",
// "UserName" through CodificadorTexto, "PassWord" through ProtecaoPassword),
// how the login is made ("Autenticacao", plain text), the queries' time limit
// ("TempoLimiteConsulta", plain seconds) and the encryption ("Encriptacao",
// plain text), the last two written by hand. Missing keys read as empty (the
// others as their defaults); a value that does not decode or read, or a key
// given twice with two values, is a failure naming its key; a password this
// user cannot open here, one of cause PasswordInacessivel. A limit or a
// password given (`tempoLimite`, `password`) takes the stored one's place,
// which is then not read.
Resultado<DefinicoesLigacao> lerDefinicoesGuardadas(const FicheiroConfiguracao& ficheiro,
                                                    std::optional<int> tempoLimite = std::nullopt,
                                                    const std::optional<QString>& password = std::nullopt);
// Server, user name and password alone (the rest at its default), as
// `lerDefinicoesGuardadas` reads them.
Resultado<DefinicoesLigacao> lerLoginGuardado(const FicheiroConfiguracao& ficheiro,
                                              const std::optional<QString>& password = std::nullopt);
// "Autenticacao" alone: a SQL Server login when the key is missing.
Resultado<ModoAutenticacao> lerAutenticacaoGuardada(const FicheiroConfiguracao& ficheiro);
// "TempoLimiteConsulta" alone: the default when the key is missing.
Resultado<int> lerTempoLimiteGuardado(const FicheiroConfiguracao& ficheiro);
// "Encriptacao" alone: Opcional when the key is missing.
Resultado<ModoEncriptacao> lerEncriptacaoGuardada(const FicheiroConfiguracao& ficheiro);
// Server, login, password and how the login is made, and any `correcoes`
// (keys written by hand, given anew), in one write, or nothing written.
Estado guardarDefinicoes(FicheiroConfiguracao& ficheiro, const DefinicoesLigacao& definicoes,
                         const QList<std::pair<QString, QString>>& correcoes = {});

}  // namespace m10
