/*
 * Recognises a conference report PDF by the generic check with the conference title.
 */
#include "report/ResumoConferenciaPdf.h"

#include "declaration/execucao/ResumoConferencia.h"
#include "report/ResumoPdf.h"

namespace m10 {

bool eResumoConferenciaPdf(QByteArrayView inicio)
{
    return eResumoPdf(inicio, tituloResumoConferencia());
}

}  // namespace m10
