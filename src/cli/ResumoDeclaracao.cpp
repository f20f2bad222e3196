/*
 * Lays out a written declaration's summary as aligned text. Labels are padded to 26 columns.
 * Amounts are right-aligned to the widest amount, with the euro sign after each, and other values
 * are written as given.
 */
#include "cli/ResumoDeclaracao.h"

#include "declaration/TextoMontante.h"
#include "declaration/execucao/LinhasResumo.h"

#include <algorithm>

namespace m10 {

QString resumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado)
{
    const QList<LinhaResumo> linhas = linhasResumo(dados, totais, resultado);
    const auto valor = [](const LinhaResumo& linha) {
        return linha.montante ? textoMontante(*linha.montante, EstiloMontante::Alinhado) : linha.valor;
    };
    // At least 16 columns: amounts narrower than that still line up at column 16, and a wider one
    // widens them all.
    qsizetype largura = 16;
    for (const LinhaResumo& linha : linhas) {
        if (linha.montante) largura = std::max(largura, valor(linha).size());
    }
    QString texto;
    for (const LinhaResumo& linha : linhas) {
        const QString escrito =
            linha.montante ? valor(linha).rightJustified(largura) + SufixoEuro : valor(linha);
        texto += (linha.rotulo + u':').leftJustified(26) + escrito + u'\n';
    }
    return texto;
}

}  // namespace m10
