#pragma once

#include "declaration/Resultado.h"
#include "report/TabelaResumo.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace m10 {

// A report as a PDF: A4 (upright unless the table asks otherwise), the title and the header on the first
// page, the table with its column titles on every page, the totals on the last page and "Página i de N" on
// each. `documento` is the title the PDF carries in its document information. Needs a QGuiApplication
// (fonts); without one, a failure that says so.
Resultado<QByteArray> resumoPdf(const TabelaResumo& tabela, const QString& documento);

// Whether a file's first bytes are those of a report `resumoPdf` wrote
// with this title: a PDF whose document information, which comes first,
// names this program as its creator and begins with the title.
bool eResumoPdf(QByteArrayView inicio, const QString& titulo);

}  // namespace m10
