#include "report/ResumoConferenciaPdf.h"

#include "report/RelatorioPdf.h"
#include "report/TabelaResumoConferencia.h"

namespace m10 {

Resultado<QByteArray> resumoConferenciaPdf(const ResumoConferencia& resumo)
{
    return relatorioPdf(tabelaResumoConferencia(resumo),
                        QStringLiteral("%1 %2").arg(tituloResumoConferencia(), resumo.ano.texto()));
}

bool eResumoConferenciaPdf(QByteArrayView inicio)
{
    return eRelatorioPdf(inicio, tituloResumoConferencia());
}

}  // namespace m10
