#pragma once

#include "declaration/Moeda.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>

namespace m10 {

// The ways a value fills a fixed-width column of a declaration record. Each
// appends exactly `largura` bytes to `linha` or, for an amount that does not
// fit, nothing at all.

// Text: left-aligned, filled with spaces, cut at the width.
void acrescentaTexto(QByteArray& linha, QByteArrayView valor, qsizetype largura);

// A whole number that is not negative: zero-filled, its last `largura` digits.
void acrescentaNumero(QByteArray& linha, quint64 numero, qsizetype largura);

// An amount in cents (Moeda::textoCentimos), zero-filled with any minus sign
// inside the fill ("00000000-1234"). False, and nothing appended, when the
// text is wider than the field: cutting it would lose digits or the sign.
bool acrescentaMontante(QByteArray& linha, Moeda valor, qsizetype largura);

// The same rules, returning the field alone.
QByteArray campoTexto(QByteArrayView valor, qsizetype largura);
QByteArray campoNumero(quint64 numero, qsizetype largura);
std::optional<QByteArray> campoMontante(Moeda valor, qsizetype largura);

}  // namespace m10
