#pragma once

#include <QString>
#include <QVariant>

namespace m10 {

// A database value as text: text unchanged, an integer as its decimal digits,
// a binary double as its shortest text (a whole number without a fraction).
// A null value gives the empty text.
QString TextoValor(const QVariant& valor);

// As TextoValor, and a decimal text whose fraction is all zeros
// ("501234567.0000", as a DECIMAL column arrives) loses the fraction.
QString TextoNumeroInteiro(const QVariant& valor);

}  // namespace m10
