#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QString>

class QFileDevice;

namespace m10 {

// Who may use a file, carried over to the file that replaces it. Windows keeps
// it in the file's own access list, which a new file written beside it and
// renamed over it does not have. Elsewhere QSaveFile keeps the mode itself and
// this does nothing.
class ProtecaoFicheiro {
public:
    // The protection of the file at `caminho`; nothing to carry when there is
    // no such file or all it has comes from its folder.
    static ProtecaoFicheiro ler(const QString& caminho);

    // Gives it to the file open in `ficheiro` (the temporary file of a
    // QSaveFile, before anything is written to it).
    Estado aplicarA(QFileDevice& ficheiro) const;

private:
    QByteArray descritor_;  // Windows' self-relative security descriptor; empty: nothing to carry
};

}  // namespace m10
