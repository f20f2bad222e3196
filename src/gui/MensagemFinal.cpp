/*
 * Builds the end-of-run text: the run's message, and after a concluded run a blank line and one
 * summary line each.
 */
#include "gui/MensagemFinal.h"

#include "declaration/TextoMontante.h"
#include "declaration/execucao/LinhasSumario.h"

namespace m10 {

QString mensagemFinal(const ResultadoDeclaracao& resultado, const CamposDeclaracao& dados,
                      const TotaisDeclaracao& totais)
{
    QString texto = resultado.mensagem();
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) return texto;
    texto += u'\n';
    for (const LinhaSumario& linha : linhasSumario(dados, totais, resultado)) {
        // A path entry puts its value on the next line; amounts are formatted with the euro
        // suffix.
        texto += u'\n' + linha.rotulo + (linha.caminho ? QStringLiteral(":\n") : QStringLiteral(": "));
        texto +=
            linha.montante ? textoMontante(*linha.montante, EstiloMontante::Texto) + SufixoEuro : linha.valor;
    }
    return texto;
}

}  // namespace m10
