#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QString>

namespace m10 {

// Writes `conteudo` whole to a temporary file beside `caminho` and renames it
// over `caminho`, so that a failure leaves the old file as it was. The file is
// readable and writable by the current user only from its creation: mode 0600
// on POSIX; on Windows an access list that names the user alone and inherits
// nothing from the folder. A failure's description is the system's reason.
Estado gravarFicheiroPrivado(const QString& caminho, const QByteArray& conteudo);

}  // namespace m10
