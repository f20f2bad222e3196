/*
 * Saves a conference summary at the given path, as PDF or CSV according to the file's name. The
 * bytes come from the matching generator and are handed to GravadorFicheiroAtomico. Each failure
 * is returned as it comes, and a bad name or a failed generator returns before the writer is made.
 */
#include "platform/controls/GravacaoResumoConferencia.h"

#include "declaration/ResumoConferenciaCsv.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/controls/ResumoConferenciaPdf.h"

#include <QDir>

namespace m10 {

Estado gravarResumoConferencia(const ResumoConferencia& resumo, const QString& caminho)
{
    const std::optional<FormatoResumo> formato = formatoResumoDe(caminho);
    if (!formato) {
        return Falha{Origem::Ficheiro,
                     QStringLiteral("O resumo é gravado em PDF ou CSV: o nome do ficheiro (%1) deve terminar "
                                    "em .pdf ou .csv.")
                         .arg(QDir::toNativeSeparators(caminho))};
    }
    Resultado<QByteArray> conteudo =
        *formato == FormatoResumo::Pdf ? resumoConferenciaPdf(resumo) : resumoConferenciaCsv(resumo);
    // Stops here when the PDF or CSV could not be built.
    if (!conteudo) return conteudo.falha();
    GravadorFicheiroAtomico gravador({});
    return gravador.gravar(caminho, *conteudo);
}

}  // namespace m10
