/*
 * Saves a TabelaResumo as PDF or CSV, chosen by the path's extension. The whole content is built
 * in memory first and then handed to an atomic writer that may replace only files of kind `tipo`.
 */
#include "report/GravacaoResumo.h"

#include "declaration/execucao/ResumoConferencia.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "report/ResumoCsv.h"
#include "report/ResumoPdf.h"

#include <QDir>

namespace m10 {

Estado gravarResumo(const TabelaResumo& tabela, const Ano& ano, const TipoFicheiroGravado& tipo,
                    const QString& caminho)
{
    const std::optional<FormatoResumo> formato = formatoResumoDe(caminho);
    if (!formato) {
        return Falha{Origem::Ficheiro,
                     QStringLiteral("O resumo é gravado em PDF ou CSV: o nome do ficheiro (%1) deve terminar "
                                    "em .pdf ou .csv.")
                         .arg(QDir::toNativeSeparators(caminho))};
    }
    // The PDF's title joins the table's title and the year's text with a space.
    Resultado<QByteArray> conteudo =
        *formato == FormatoResumo::Pdf
            ? resumoPdf(tabela, QStringLiteral("%1 %2").arg(tabela.titulo, ano.texto()))
            : resumoCsv(tabela);
    // A failed build writes nothing.
    if (!conteudo) return conteudo.falha();
    GravadorFicheiroAtomico gravador({}, tipo);
    return gravador.gravar(caminho, *conteudo);
}

}  // namespace m10
