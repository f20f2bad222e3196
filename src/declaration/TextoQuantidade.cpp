/*
 * Joins a count and a word, using the singular only for exactly one: 0 gives "0 empresas".
 */
#include "declaration/TextoQuantidade.h"

namespace m10 {

QString textoQuantidade(qint64 n, const char* um, const char* varios)
{
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? um : varios));
}

}  // namespace m10
