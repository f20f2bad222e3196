#pragma once

#include "declaration/Moeda.h"

#include <QChar>
#include <QString>

namespace m10 {

// An amount in euros as Portuguese readers write it: decimal comma, two
// decimals, and the fraction of a cent where there is one ("-1234,5" is
// "-1234,50"; 0.0050 is "0,005"). With a separator, the thousands are
// grouped by it ("1 234 567,89"); without, none (what a spreadsheet reads
// back as a number).
QString montantePortugues(Moeda valor, QChar separadorMilhares = QChar());

}  // namespace m10
