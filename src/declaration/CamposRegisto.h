#pragma once

#include "declaration/Moeda.h"

#include <QByteArrayView>

namespace m10 {

// The ways a value fills a fixed-width column of a declaration record. Each
// writes exactly `largura` bytes at `destino` and returns the position after
// them; the caller guarantees the room. They allocate nothing: the largest
// declaration has over a hundred thousand fields.

// Text: left-aligned, filled with spaces, cut at the width.
char* escreveTexto(char* destino, QByteArrayView valor, qsizetype largura);

// A whole number that is not negative: zero-filled, its last `largura` digits.
char* escreveNumero(char* destino, quint64 numero, qsizetype largura);

// An amount in cents: the amount times 100 as decimal text ("-" when
// negative, "." and the digits of a fraction of a cent without trailing
// zeros), zero-filled with any minus sign inside the fill ("00000000-1234").
// When that text is wider than the field, cutting it would lose digits or the
// sign: nothing is written and the result is null.
char* escreveMontante(char* destino, Moeda valor, qsizetype largura);

}  // namespace m10
