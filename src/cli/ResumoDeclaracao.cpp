#include "cli/ResumoDeclaracao.h"

#include "declaration/LinhasResumo.h"

#include <algorithm>

namespace m10 {

namespace {

// Padded to four decimals, so that the commas line up.
QString comQuatroCasas(const QString& montante)
{
    return montante + QString(4 - (montante.size() - montante.indexOf(u',') - 1), u' ');
}

}  // namespace

QString resumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado)
{
    const QList<LinhaResumo> linhas = linhasResumo(dados, totais, resultado);
    qsizetype largura = 16;
    for (const LinhaResumo& linha : linhas) {
        if (linha.montante) largura = std::max(largura, comQuatroCasas(linha.valor).size());
    }
    QString texto;
    for (const LinhaResumo& linha : linhas) {
        const QString valor = linha.montante
                                  ? comQuatroCasas(linha.valor).rightJustified(largura) + QStringLiteral(" €")
                                  : linha.valor;
        texto += (linha.rotulo + u':').leftJustified(26) + valor + u'\n';
    }
    return texto;
}

}  // namespace m10
