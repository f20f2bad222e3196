#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QStringView>

namespace m10 {

// Marks a password stored under the user's own key (ChaveUtilizador), in base64.
inline constexpr QStringView MarcaChaveUtilizador = u"dpapi:";

// How the password is kept in the settings file. Where the system has a key of
// the signed-in user's (Windows), under that key: whoever copies the file
// cannot open it, and neither can another user or computer. Elsewhere
// obfuscated as the other values are (CodificadorTexto). Both forms are read:
// an obfuscated password stored before is used, and stored under the key at
// the next write.
class ProtecaoPassword {
public:
    static Resultado<QString> Proteger(const QString& password);
    // A value under the key that cannot be opened here is a failure of cause
    // PasswordInacessivel (never an empty password); one that is not a stored
    // value at all, CodificadorTexto's.
    static Resultado<QString> Abrir(const QString& guardada);
};

}  // namespace m10
