/*
 * Tells whether the first bytes look like a declaration: the fixed prefix followed by eight
 * decimal digits.
 */
#include "declaration/InicioDeclaracao.h"

#include <algorithm>

namespace m10 {

bool comecaComoDeclaracao(QByteArrayView inicio)
{
    constexpr QByteArrayView Fixo("001ASCII12");
    constexpr qsizetype Data = 8;
    // Too-short input is rejected before slicing.
    if (inicio.size() < Fixo.size() + Data || !inicio.startsWith(Fixo)) return false;
    const QByteArrayView data = inicio.sliced(Fixo.size(), Data);
    return std::all_of(data.begin(), data.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace m10
