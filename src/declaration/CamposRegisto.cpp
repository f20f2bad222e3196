/*
 * Appends values to a record line as fixed-width columns: text cut or space-filled, whole numbers
 * zero-filled to their last digits, amounts in cents zero-filled or refused when too wide. The
 * campo functions run the same steps on a fresh byte array.
 */
#include "declaration/CamposRegisto.h"

#include <QString>

namespace m10 {

void acrescentaTexto(QByteArray& linha, QByteArrayView valor, qsizetype largura)
{
    // Example: "ABC" at width 5 gives "ABC  ", and "ABCDEF" at width 5 gives "ABCDE".
    const QByteArrayView parte = valor.first(qMin(valor.size(), largura));
    linha.append(parte);
    linha.append(largura - parte.size(), ' ');
}

void acrescentaNumero(QByteArray& linha, quint64 numero, qsizetype largura)
{
    char digitos[20];  // enough for any quint64
    qsizetype n = 0;
    // Digits are taken from the right and the loop stops at the width, so 1234 at width 2 gives
    // "34". 0 at width 3 gives one "0" and then two fill zeros.
    while (n < largura && (n == 0 || numero != 0)) {
        digitos[n++] = static_cast<char>('0' + numero % 10);
        numero /= 10;
    }
    linha.append(largura - n, '0');
    while (n > 0) linha.append(digitos[--n]);
}

bool acrescentaMontante(QByteArray& linha, Moeda valor, qsizetype largura)
{
    const QString texto = valor.textoCentimos();
    // A wider text is refused whole, since cutting it would lose digits or the sign, and nothing
    // is appended.
    if (texto.size() > largura) return false;
    linha.append(largura - texto.size(), '0');
    linha.append(texto.toLatin1());
    return true;
}

QByteArray campoTexto(QByteArrayView valor, qsizetype largura)
{
    QByteArray campo;
    acrescentaTexto(campo, valor, largura);
    return campo;
}

QByteArray campoNumero(quint64 numero, qsizetype largura)
{
    QByteArray campo;
    acrescentaNumero(campo, numero, largura);
    return campo;
}

std::optional<QByteArray> campoMontante(Moeda valor, qsizetype largura)
{
    QByteArray campo;
    if (!acrescentaMontante(campo, valor, largura)) return std::nullopt;
    return campo;
}

}  // namespace m10
