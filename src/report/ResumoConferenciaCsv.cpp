/*
 * Writes the conference report as CSV through the generic CSV writer, and recognises such a file
 * by the conference title.
 */
#include "report/ResumoConferenciaCsv.h"

#include "report/ResumoCsv.h"
#include "report/TabelaResumoConferencia.h"

namespace m10 {

QByteArray resumoConferenciaCsv(const ResumoConferencia& resumo)
{
    return resumoCsv(tabelaResumoConferencia(resumo));
}

bool eResumoConferenciaCsv(QByteArrayView inicio)
{
    return eResumoCsv(inicio, tituloResumoConferencia());
}

}  // namespace m10
