#include "platform/controls/GravacaoResumoConferencia.h"

#include "declaration/ResumoConferenciaCsv.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/controls/ResumoConferenciaPdf.h"

#include <QDir>

namespace m10 {

Estado GravarResumoConferencia(const ResumoConferencia& resumo, const QString& caminho)
{
    const std::optional<FormatoResumo> formato = FormatoResumoDe(caminho);
    if (!formato) {
        return Falha{Origem::Ficheiro, QStringLiteral("O resumo é gravado em PDF ou CSV: o nome do ficheiro (%1) deve terminar "
                                    "em .pdf ou .csv.")
                         .arg(QDir::toNativeSeparators(caminho))};
    }
    Resultado<QByteArray> conteudo =
        *formato == FormatoResumo::Pdf ? ResumoConferenciaPdf(resumo) : ResumoConferenciaCsv(resumo);
    if (!conteudo) return conteudo.falha();
    GravadorFicheiroAtomico gravador({});
    return gravador.Gravar(caminho, *conteudo);
}

}  // namespace m10
