/*
 * Saves a batch report through the generic saver once its table, which may fail, is built. A batch
 * report may overwrite both batch and single-declaration reports.
 */
#include "report/GravacaoResumoLote.h"

#include "report/GravacaoResumo.h"
#include "report/ResumoConferenciaCsv.h"
#include "report/ResumoConferenciaPdf.h"
#include "report/ResumoCsv.h"
#include "report/ResumoPdf.h"
#include "report/TabelaResumoLote.h"

namespace m10 {

TipoFicheiroGravado tipoResumoLote()
{
    return {QStringLiteral("o resumo do lote"), QStringLiteral("um resumo deste programa"),
            QStringLiteral("um ficheiro de resumo"), true, [](QByteArrayView inicio) {
                // Batch reports are recognised by the batch title, conference reports by their
                // own, so a batch report may replace either.
                return eResumoPdf(inicio, tituloResumoLote()) || eResumoCsv(inicio, tituloResumoLote()) ||
                       eResumoConferenciaPdf(inicio) || eResumoConferenciaCsv(inicio);
            }};
}

Estado gravarResumoLote(const ResumoLote& resumo, const QString& caminho)
{
    const Resultado<TabelaResumo> tabela = tabelaResumoLote(resumo);
    // A failed table reaches the caller before any file is touched.
    if (!tabela) return tabela.falha();
    return gravarResumo(*tabela, resumo.ano, tipoResumoLote(), caminho);
}

}  // namespace m10
