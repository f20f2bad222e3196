/*
 * Saves a TabelaRelatorio as PDF or CSV, chosen by the path's extension. The whole content is
 * built in memory first and then handed to an atomic writer that may replace only files of kind
 * `tipo`.
 */
#include "report/GravacaoRelatorio.h"

#include "declaration/execucao/ResumoConferencia.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "report/RelatorioCsv.h"
#include "report/RelatorioPdf.h"

#include <QDir>

namespace m10 {

Estado gravarRelatorio(const TabelaRelatorio& tabela, const Ano& ano, const TipoFicheiroGravado& tipo,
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
            ? relatorioPdf(tabela, QStringLiteral("%1 %2").arg(tabela.titulo, ano.texto()))
            : relatorioCsv(tabela);
    // A failed build writes nothing.
    if (!conteudo) return conteudo.falha();
    GravadorFicheiroAtomico gravador({}, tipo);
    return gravador.gravar(caminho, *conteudo);
}

}  // namespace m10
