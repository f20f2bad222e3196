#pragma once

#include <QString>
#include <QStringView>

#include <optional>

namespace m10 {

// How a SQL Server connection is encrypted, as the settings file's key
// "Encriptacao" says. Opcional (no key): encrypted when the server asks for
// it, with the office's own certificate accepted. Obrigatoria: always
// encrypted, and the server's certificate checked where the driver can.
enum class ModoEncriptacao { Opcional, Obrigatoria };

inline constexpr QStringView ChaveEncriptacao = u"Encriptacao";
inline constexpr QStringView TextoEncriptacaoOpcional = u"Opcional";
inline constexpr QStringView TextoEncriptacaoObrigatoria = u"Obrigatoria";

// "Encriptacao=Obrigatoria", the line messages tell the user to add or remove.
QString linhaEncriptacaoObrigatoria();

// The value as written in the settings file, without regard to case or to
// the accent of "Obrigatória"; nothing when it is neither.
std::optional<ModoEncriptacao> lerModoEncriptacao(QStringView texto);

}  // namespace m10
