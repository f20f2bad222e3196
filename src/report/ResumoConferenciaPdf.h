#pragma once

#include "declaration/Resultado.h"
#include "declaration/ResumoConferencia.h"

#include <QByteArray>
#include <QByteArrayView>

namespace m10 {

// The report as a PDF: A4, the header on the first page, one line per J02
// record with the column titles on every page, the totals on the last page
// and "Página i de N" on each. Needs a QGuiApplication (fonts); without one,
// a failure that says so.
Resultado<QByteArray> resumoConferenciaPdf(const ResumoConferencia& resumo);

// Whether a file's first bytes are those of a report that
// `resumoConferenciaPdf` wrote: a PDF whose document information, which
// comes first, names this program as its creator and has the report's title.
bool eResumoConferenciaPdf(QByteArrayView inicio);

}  // namespace m10
