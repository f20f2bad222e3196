#pragma once

#include "declaration/ResumoConferencia.h"

#include <QByteArray>

namespace m10 {

// The report as a spreadsheet in Portuguese opens it: UTF-8 with a byte-order
// mark, ";" between fields, CR LF between lines, amounts with a decimal comma
// and no thousands separator. The header's values first, one per line, then
// the column titles, one line per J02 record and the totals.
QByteArray resumoConferenciaCsv(const ResumoConferencia& resumo);

}  // namespace m10
