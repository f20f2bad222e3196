#include "declaration/TextoAbreviado.h"

namespace m10 {

QString textoAbreviado(const QString& valor)
{
    constexpr qsizetype Maximo = 40;
    if (valor.size() <= Maximo) return valor;
    qsizetype corte = Maximo;
    // Never half of a surrogate pair.
    if (valor[corte - 1].isHighSurrogate()) --corte;
    return valor.left(corte) + u'…';
}

}  // namespace m10
