#pragma once

#include "declaration/Moeda.h"

#include <QByteArrayView>

#include <optional>

namespace m10 {

// The ways a value fills a fixed-width column of a declaration record. Each
// writes exactly `largura` bytes at `destino` and returns the position after
// them; the caller guarantees the room. They allocate nothing: the largest
// declaration has over a hundred thousand fields.

// Text: left-aligned, filled with spaces, cut at the width.
char* escreverTexto(char* destino, QByteArrayView valor, qsizetype largura);

// A whole number that is not negative: zero-filled, its last `largura` digits.
char* escreverNumero(char* destino, quint64 numero, qsizetype largura);

// An amount in cents: the amount times 100 as decimal text ("-" when
// negative, "." and the digits of a fraction of a cent without trailing
// zeros), zero-filled with any minus sign inside the fill ("00000000-1234").
// When that text is wider than the field, cutting it would lose digits or the
// sign: nothing is written and the result is null.
char* escreverMontante(char* destino, Moeda valor, qsizetype largura);

// An amount field read back, of any declaration, ours or not.
struct MontanteLido {
    Moeda valor;
    // A negative fraction of a cent with no digit before its point ("-.5"),
    // which the layout leaves open and escreverMontante never writes ("-0.5").
    bool semZero = false;
};

// An amount field as the layout writes it: cents, zero-filled on the left,
// a minus sign inside the fill right before the digits, and a fraction of a
// cent as "." and one or two digits that do not end in zero. A negative
// amount's digits have no leading zero (but "0" may stand before its point);
// there is no negative zero. Anything else, or a field wider than 16, is
// not an amount: nullopt. Defined here, and always inlined, so that the file
// check reads it in place: there are four on every employee's line.
Q_ALWAYS_INLINE std::optional<MontanteLido> lerMontante(QByteArrayView campo)
{
    // The layout's amounts are at most 15 wide; past 16 digits the cents
    // would overflow.
    if (campo.size() > 16) return std::nullopt;
    const char* p = campo.begin();
    const char* const fim = campo.end();
    while (p != fim && *p == '0') ++p;
    const bool preenchido = p != campo.begin();
    const bool negativo = p != fim && *p == '-';
    if (negativo) ++p;
    const char* const inicio = p;
    qint64 centimos = 0;  // at most 16 digits: times 100 it fits 64 bits
    for (; p != fim && *p >= '0' && *p <= '9'; ++p) centimos = centimos * 10 + (*p - '0');
    const qsizetype inteiros = p - inicio;
    const bool ponto = p != fim && *p == '.';
    int fracao = 0;
    int casas = 0;
    if (ponto) {
        for (++p; p != fim && *p >= '0' && *p <= '9' && casas < 3; ++p, ++casas)
            fracao = fracao * 10 + (*p - '0');
        if (casas == 0 || casas > 2 || fracao % 10 == 0) return std::nullopt;
    }
    if (p != fim) return std::nullopt;
    if (negativo) {
        if (inteiros == 0 && !ponto) return std::nullopt;                    // "-" alone
        if (inteiros > 1 && *inicio == '0') return std::nullopt;             // "-012"
        if (inteiros == 1 && *inicio == '0' && !ponto) return std::nullopt;  // "-0"
    } else if (inteiros == 0 && !preenchido) {
        return std::nullopt;  // nothing before the point
    }
    const qint64 valor = centimos * 100 + (casas == 1 ? fracao * 10 : fracao);
    return MontanteLido{Moeda::deDezMilesimas(negativo ? -valor : valor), negativo && inteiros == 0 && ponto};
}

}  // namespace m10
