#pragma once

#include "declaration/Moeda.h"

#include <QString>

namespace m10 {

// The ways an amount in euros is written for people. Every one shows the
// amount whole: no digit is ever dropped or rounded, so a fraction of a cent
// shows where there is one.
enum class EstiloMontante {
    // Decimal comma, two decimals or as many as the fraction of a cent needs
    // ("-1234,50", "0,005"), no grouping: what a spreadsheet in Portuguese
    // reads back as a number.
    Folha,
    // The same, the thousands grouped by a space ("-1 234 567,89"), for text.
    Texto,
    // Texto, its decimals filled out with spaces to four ("-2,50  "), so that
    // amounts right-aligned in a column of text line up at their commas.
    Alinhado,
    // Grouped by a no-break space, so that a printed amount keeps to one line.
    Impresso,
    // Decimal point and always four decimals ("-1234.5000"): the value itself,
    // in a message about it.
    Exato,
};

QString textoMontante(Moeda valor, EstiloMontante estilo);

// What follows an amount written for people: " €".
inline const QString SufixoEuro = QStringLiteral(" €");

}  // namespace m10
