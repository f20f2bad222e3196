/*
 * Writes a Moeda in one of five styles. regra() reduces each style to a Regra holding the decimal
 * mark, the grouping character, the minimum decimals, the trim step and the alignment width.
 * textoMontante then applies that rule to the value's ten-thousandths.
 */
#include "declaration/TextoMontante.h"

namespace m10 {
namespace {

struct Regra {
    char16_t decimal;
    char16_t milhares;  // 0: none
    int casasMinimas;
    int corte;               // trailing zeros go this many at a time, down to casasMinimas
    int casasAlinhadas = 0;  // spaces fill the decimals out to this many
};

constexpr Regra regra(EstiloMontante estilo)
{
    switch (estilo) {
        case EstiloMontante::Folha:
            return {u',', 0, 2, 1};
        case EstiloMontante::Texto:
            return {u',', u' ', 2, 1};
        case EstiloMontante::Alinhado:
            return {u',', u' ', 2, 1, Moeda::Casas};
        case EstiloMontante::Impresso:
            return {u',', u'\u00A0', 2, 1};
        case EstiloMontante::Exato:
            break;
    }
    // For Exato the trim step equals the minimum, four, so the loop below never removes a zero.
    return {u'.', 0, Moeda::Casas, Moeda::Casas};
}

}  // namespace

QString textoMontante(Moeda valor, EstiloMontante estilo)
{
    const Regra r = regra(estilo);
    const qint64 dezMilesimas = valor.dezMilesimas();
    const quint64 magnitude =
        dezMilesimas < 0 ? 0 - static_cast<quint64>(dezMilesimas) : static_cast<quint64>(dezMilesimas);
    const QString inteiros = QString::number(magnitude / Moeda::Escala);
    QString fracao = QString::number(magnitude % Moeda::Escala).rightJustified(Moeda::Casas, u'0');
    // Folha on 0.0050: "0050" loses one zero to become "005" and then stops at the 5. For 1.5000
    // it stops at "50".
    while (fracao.size() - r.corte >= r.casasMinimas && fracao.endsWith(QString(r.corte, u'0')))
        fracao.chop(r.corte);

    QString texto;
    if (dezMilesimas < 0) texto += u'-';
    for (qsizetype i = 0; i < inteiros.size(); ++i) {
        // Grouping by threes counted from the right: "1234567" becomes "1 234 567" in Texto.
        if (r.milhares != 0 && i > 0 && (inteiros.size() - i) % 3 == 0) texto += QChar(r.milhares);
        texto += inteiros[i];
    }
    // For Alinhado, "50" is padded to "50  ", so amounts right-aligned in a column of text line up
    // at the comma.
    return texto + QChar(r.decimal) + fracao.leftJustified(r.casasAlinhadas, u' ');
}

}  // namespace m10
