#include "report/ResumoConferenciaPdf.h"

#include "declaration/execucao/ResumoConferencia.h"
#include "report/RelatorioPdf.h"

namespace m10 {

bool eResumoConferenciaPdf(QByteArrayView inicio)
{
    return eRelatorioPdf(inicio, tituloResumoConferencia());
}

}  // namespace m10
