#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>

namespace m10 {

// The signed-in user's own key, kept by the system: what is protected with it
// only that user, on that computer, can open again. Windows has one (its data
// protection, DPAPI); here it is not offered elsewhere, and what Windows
// protected cannot be opened there. One source file per system.
class ChaveUtilizador {
public:
    static bool existe();
    static Resultado<QByteArray> proteger(const QByteArray& segredo);
    // A failure says why in Portuguese, the system's number with it.
    static Resultado<QByteArray> abrir(const QByteArray& protegido);
};

}  // namespace m10
