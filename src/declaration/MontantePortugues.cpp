/*
 * Writes a Moeda, held in ten-thousandths, as a Portuguese amount: the magnitude is split into
 * whole euros and a four-digit fraction, trailing zeros are trimmed down to two decimals, and the
 * whole digits are optionally grouped by threes.
 */
#include "declaration/MontantePortugues.h"

namespace m10 {

QString montantePortugues(Moeda valor, QChar separadorMilhares)
{
    const qint64 dezMilesimas = valor.dezMilesimas();
    // Negating in unsigned arithmetic keeps even the most negative qint64 representable.
    const quint64 magnitude =
        dezMilesimas < 0 ? 0 - static_cast<quint64>(dezMilesimas) : static_cast<quint64>(dezMilesimas);
    const QString inteiros = QString::number(magnitude / Moeda::Escala);
    // With its trailing zeros trimmed (next line), 0.0050 gives "005" and 1.5000 gives "50".
    QString fracao = QString::number(magnitude % Moeda::Escala).rightJustified(4, u'0');
    while (fracao.size() > 2 && fracao.endsWith(u'0')) fracao.chop(1);

    QString texto;
    if (dezMilesimas < 0) texto += u'-';
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // A separator goes before digit i when a multiple of three digits remains: for "1234567",
        // before the 2 and before the 5.
        if (!separadorMilhares.isNull() && i > 0 && (inteiros.size() - i) % 3 == 0)
            texto += separadorMilhares;
        texto += inteiros[i];
    }
    return texto + u',' + fracao;
}

}  // namespace m10
