#pragma once

#include <QByteArrayView>

namespace m10 {

// Whether bytes read from the start of a file begin as a Modelo 10
// declaration does: the first record's fixed text, then the eight digits of
// its date of writing (DesenhoDeclaracao). That is what every declaration
// begins with, this program's or another's, and what no text, report or
// spreadsheet does.
bool comecaComoDeclaracao(QByteArrayView inicio);

}  // namespace m10
