#pragma once

#include "declaration/Resultado.h"
#include "declaration/ResumoConferencia.h"

#include <QByteArray>

namespace m10 {

// The report as a PDF: A4, the header on the first page, one line per J02
// record with the column titles on every page, the totals on the last page
// and "Página i de N" on each. Needs a QGuiApplication (fonts); without one,
// a failure that says so.
Resultado<QByteArray> resumoConferenciaPdf(const ResumoConferencia& resumo);

}  // namespace m10
