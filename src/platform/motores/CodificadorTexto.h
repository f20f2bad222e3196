#pragma once

#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// Reversible transform of stored settings. It hides them from a casual look;
// it is not encryption.
class CodificadorTexto {
public:
    static QString Codificar(const QString& texto);
    // A stored value that was not made by Codificar is a failure.
    static Resultado<QString> Descodificar(const QString& texto);
};

}  // namespace m10
