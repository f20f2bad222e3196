/*
 * Builds the plain-text summary of a written declaration from the rows linhasSumario gives,
 * padding the labels and right-aligning the amounts into one column.
 */
#include "cli/SumarioDeclaracao.h"

#include "declaration/TextoMontante.h"
#include "declaration/execucao/LinhasSumario.h"

#include <algorithm>

namespace m10 {

QString resumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado)
{
    const QList<LinhaSumario> linhas = linhasSumario(dados, totais, resultado);
    const auto valor = [](const LinhaSumario& linha) {
        return linha.montante ? textoMontante(*linha.montante, EstiloMontante::Alinhado) : linha.valor;
    };
    // The amount column is at least 16 wide and widens to the longest amount; rows without an
    // amount are not measured.
    qsizetype largura = 16;
    for (const LinhaSumario& linha : linhas) {
        if (linha.montante) largura = std::max(largura, valor(linha).size());
    }
    QString texto;
    for (const LinhaSumario& linha : linhas) {
        const QString escrito =
            linha.montante ? valor(linha).rightJustified(largura) + SufixoEuro : valor(linha);
        // The label and its colon are padded to 26 characters, so the values start in one column
        // unless a label is longer.
        texto += (linha.rotulo + u':').leftJustified(26) + escrito + u'\n';
    }
    return texto;
}

}  // namespace m10
