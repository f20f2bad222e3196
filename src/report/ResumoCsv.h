#pragma once

#include "report/TabelaResumo.h"

#include <QByteArray>
#include <QByteArrayView>

namespace m10 {

// A report as a spreadsheet in Portuguese opens it: UTF-8 with a byte-order
// mark, ";" between fields, CR LF between lines, amounts with a decimal comma
// and no thousands separator. The title, the header's values one per line, an
// empty line, the column titles, the table's lines and the totals.
QByteArray resumoCsv(const TabelaResumo& tabela);

// Whether a file's first bytes are those of a report `resumoCsv` wrote
// with this title: the byte-order mark, then the title alone on the first line.
bool eResumoCsv(QByteArrayView inicio, const QString& titulo);

}  // namespace m10
