#include "report/ResumoConferenciaCsv.h"

#include "report/RelatorioCsv.h"
#include "report/TabelaResumoConferencia.h"

namespace m10 {

QByteArray resumoConferenciaCsv(const ResumoConferencia& resumo)
{
    return relatorioCsv(tabelaResumoConferencia(resumo));
}

bool eResumoConferenciaCsv(QByteArrayView inicio)
{
    return eRelatorioCsv(inicio, tituloResumoConferencia());
}

}  // namespace m10
