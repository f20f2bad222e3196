#pragma once

#include "declaration/execucao/ResumoConferencia.h"

#include <QByteArray>
#include <QByteArrayView>

namespace m10 {

// The report as a spreadsheet in Portuguese opens it: UTF-8 with a byte-order
// mark, ";" between fields, CR LF between lines, amounts with a decimal comma
// and no thousands separator. The header's values first, one per line, then
// the column titles, one line per J02 record and the totals.
QByteArray resumoConferenciaCsv(const ResumoConferencia& resumo);

// Whether a file's first bytes are those of a report that
// `resumoConferenciaCsv` wrote: the byte-order mark, then the report's title
// alone on the first line.
bool eResumoConferenciaCsv(QByteArrayView inicio);

}  // namespace m10
