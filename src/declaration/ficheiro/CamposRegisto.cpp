/*
 * Writes fixed-width record fields straight into a caller's buffer: text, zero-filled numbers and
 * amounts. Amounts go through escreverCentimos, which forms the cents text on the stack.
 */
#include "declaration/ficheiro/CamposRegisto.h"

#include <cstring>

namespace m10 {
namespace {

// The amount in cents as text, straight into a buffer, without building a string.
// Returns the length: at most a sign, 17 digits, the point and 2 digits.
qsizetype escreverCentimos(Moeda valor, char (&texto)[24])
{
    const qint64 dezMilesimas = valor.dezMilesimas();
    quint64 magnitude =
        dezMilesimas < 0 ? 0 - static_cast<quint64>(dezMilesimas) : static_cast<quint64>(dezMilesimas);
    // Ten-thousandths give cents with two places: -12345 splits into fraction 45 and 123 whole
    // cents and is written "-123.45", while a fraction of 40 is written ".4".
    const quint64 fracao = magnitude % 100;  // hundredths of a cent
    magnitude /= 100;

    char digitos[20];
    qsizetype n = 0;
    do {
        digitos[n++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);

    qsizetype tamanho = 0;
    if (dezMilesimas < 0) texto[tamanho++] = '-';
    while (n > 0) texto[tamanho++] = digitos[--n];
    if (fracao != 0) {
        texto[tamanho++] = '.';
        texto[tamanho++] = static_cast<char>('0' + fracao / 10);
        if (fracao % 10 != 0) texto[tamanho++] = static_cast<char>('0' + fracao % 10);
    }
    return tamanho;
}

}  // namespace

char* escreverTexto(char* destino, QByteArrayView valor, qsizetype largura)
{
    const qsizetype copiados = qMin(valor.size(), largura);
    std::memcpy(destino, valor.data(), static_cast<size_t>(copiados));
    std::memset(destino + copiados, ' ', static_cast<size_t>(largura - copiados));
    return destino + largura;
}

char* escreverNumero(char* destino, quint64 numero, qsizetype largura)
{
    // Digits are written from the right, and higher digits that do not fit are dropped: 12345 in
    // width 3 gives "345".
    for (char* p = destino + largura; p != destino;) {
        *--p = static_cast<char>('0' + numero % 10);
        numero /= 10;
    }
    return destino + largura;
}

char* escreverMontante(char* destino, Moeda valor, qsizetype largura)
{
    char texto[24];
    const qsizetype tamanho = escreverCentimos(valor, texto);
    if (tamanho > largura) return nullptr;
    std::memset(destino, '0', static_cast<size_t>(largura - tamanho));
    // The minus sign is part of the text, so it lands after the zero fill: "-12.3" in width 8
    // gives "000-12.3".
    std::memcpy(destino + largura - tamanho, texto, static_cast<size_t>(tamanho));
    return destino + largura;
}

}  // namespace m10
