#include "cli/ResumoDeclaracao.h"

#include "declaration/LinhasResumo.h"

namespace m10 {

QString resumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado)
{
    QString texto;
    for (const LinhaResumo& linha : linhasResumo(dados, totais, resultado)) {
        const QString valor =
            linha.montante ? linha.valor.rightJustified(16) + QStringLiteral(" €") : linha.valor;
        texto += (linha.rotulo + u':').leftJustified(26) + valor + u'\n';
    }
    return texto;
}

}  // namespace m10
