#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace m10 {

// How the login to a SQL Server is made, as the settings file's key
// "Autenticacao" (plain text) and the command line's --autenticacao say.
// SqlServer (no key, or "SQL"): a SQL Server login and its password. Windows:
// a Windows account; on Windows the signed-in user's own, with nothing typed
// or stored, and elsewhere (FreeTDS) a domain account, DOMINIO\utilizador,
// with its password.
enum class ModoAutenticacao { SqlServer, Windows };

inline constexpr QStringView ChaveAutenticacao = u"Autenticacao";
inline constexpr QStringView TextoAutenticacaoSql = u"SQL";
inline constexpr QStringView TextoAutenticacaoWindows = u"Windows";

// The value as written in the settings file or on the command line, without
// regard to case; nothing when it is neither.
std::optional<ModoAutenticacao> lerModoAutenticacao(QStringView texto);
// The value as the settings file stores it.
QString textoModoAutenticacao(ModoAutenticacao modo);

}  // namespace m10
