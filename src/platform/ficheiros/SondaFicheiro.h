#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QString>

namespace m10 {

// What only trying tells of a target before anything is written, each
// system's way (SondaFicheiroWindows.cpp, SondaFicheiroOutros.cpp): every
// failure by the system's own code, read at once after its call.

// Makes a file in `pasta` and removes it: 0 when it could, else the
// system's code.
int sondarPasta(const QString& pasta);

// Whether another program keeps `ficheiro` open and does not let it be
// replaced, as a spreadsheet does on Windows (elsewhere no program can).
bool abertoNoutroPrograma(const QString& ficheiro);

// The first `tamanho` bytes of `ficheiro`, read keeping nobody from it (on
// Windows its replacing included: another run may be checking it too).
Resultado<QByteArray> lerInicio(const QString& ficheiro, qint64 tamanho);

}  // namespace m10
