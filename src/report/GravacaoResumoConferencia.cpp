#include "report/GravacaoResumoConferencia.h"

#include "platform/GravadorFicheiroAtomico.h"
#include "report/ResumoConferenciaCsv.h"
#include "report/ResumoConferenciaPdf.h"

#include <QDir>

namespace m10 {

TipoFicheiroGravado tipoResumoConferencia()
{
    return {QStringLiteral("o resumo de conferência"), QStringLiteral("um resumo de conferência"),
            QStringLiteral("um ficheiro de resumo"), false, [](QByteArrayView inicio) {
                return eResumoConferenciaPdf(inicio) || eResumoConferenciaCsv(inicio);
            }};
}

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
    if (!conteudo) return conteudo.falha();
    GravadorFicheiroAtomico gravador({}, tipoResumoConferencia());
    return gravador.gravar(caminho, *conteudo);
}

}  // namespace m10
