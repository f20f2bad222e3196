/*
 * Warns when the declared year is later than the year of the writing date; an invalid date judges
 * nothing.
 */
#include "declaration/verificacao/AnoPosterior.h"

namespace m10 {

std::optional<QString> anoPosterior(int ano, QDate gravacao)
{
    if (!gravacao.isValid() || ano <= gravacao.year()) return std::nullopt;
    return QStringLiteral("o ano declarado (%1) é posterior ao da data de gravação (%2)")
        .arg(ano)
        .arg(gravacao.toString(QStringLiteral("dd/MM/yyyy")));
}

}  // namespace m10
