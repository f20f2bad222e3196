/*
 * Ties the single-declaration report to the generic saver: it builds the report's table and the
 * kind of file it may overwrite.
 */
#include "report/GravacaoResumoConferencia.h"

#include "report/GravacaoResumo.h"
#include "report/ResumoConferenciaCsv.h"
#include "report/ResumoConferenciaPdf.h"
#include "report/TabelaResumoConferencia.h"

namespace m10 {

TipoFicheiroGravado tipoResumoConferencia()
{
    // The predicate reads a file's first bytes and accepts only this report's own PDF or CSV.
    return {QStringLiteral("o resumo de conferência"), QStringLiteral("um resumo de conferência"),
            QStringLiteral("um ficheiro de resumo"), true, [](QByteArrayView inicio) {
                return eResumoConferenciaPdf(inicio) || eResumoConferenciaCsv(inicio);
            }};
}

Estado gravarResumoConferencia(const ResumoConferencia& resumo, const QString& caminho)
{
    return gravarResumo(tabelaResumoConferencia(resumo), resumo.ano, tipoResumoConferencia(), caminho);
}

}  // namespace m10
