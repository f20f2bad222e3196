/*
 * Accepts a year only as exactly four ASCII digits whose value lies between Minimo and Maximo.
 */
#include "declaration/Ano.h"

namespace m10 {

std::optional<Ano> Ano::deTexto(QStringView texto)
{
    if (texto.size() != 4) return std::nullopt;
    int valor = 0;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9') return std::nullopt;
        valor = valor * 10 + (c.unicode() - u'0');
    }
    if (valor < Minimo || valor > Maximo) return std::nullopt;
    return Ano(valor);
}

}  // namespace m10
