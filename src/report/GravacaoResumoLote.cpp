#include "report/GravacaoResumoLote.h"

#include "report/GravacaoRelatorio.h"
#include "report/RelatorioCsv.h"
#include "report/RelatorioPdf.h"
#include "report/ResumoConferenciaCsv.h"
#include "report/ResumoConferenciaPdf.h"
#include "report/TabelaResumoLote.h"

namespace m10 {

TipoFicheiroGravado tipoResumoLote()
{
    return {QStringLiteral("o resumo do lote"), QStringLiteral("um resumo deste programa"),
            QStringLiteral("um ficheiro de resumo"), true, [](QByteArrayView inicio) {
                return eRelatorioPdf(inicio, tituloResumoLote()) ||
                       eRelatorioCsv(inicio, tituloResumoLote()) || eResumoConferenciaPdf(inicio) ||
                       eResumoConferenciaCsv(inicio);
            }};
}

Estado gravarResumoLote(const ResumoLote& resumo, const QString& caminho)
{
    const Resultado<TabelaRelatorio> tabela = tabelaResumoLote(resumo);
    if (!tabela) return tabela.falha();
    return gravarRelatorio(*tabela, resumo.ano, tipoResumoLote(), caminho);
}

}  // namespace m10
