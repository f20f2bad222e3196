#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/ValorBd.h"

#include <QStringView>

#include <compare>

namespace m10 {

// A euro amount as a signed count of ten-thousandths. Never a binary floating
// point number: parsed exactly from decimal text, added with overflow checks.
class Moeda {
public:
    static constexpr qint64 Escala = 10000;
    static constexpr int Casas = 4;  // decimals: Escala is 10 to this

    constexpr Moeda() = default;
    static constexpr Moeda deDezMilesimas(qint64 valor) { return Moeda(valor); }
    constexpr qint64 dezMilesimas() const { return valor_; }

    // Decimal text: optional sign, digits, optional "." and fraction, optional
    // exponent ("1.5E+3"). Surrounding blanks are ignored. More than four
    // decimals round half to even. Anything else, or a value outside the range,
    // is a failure.
    static Resultado<Moeda> deTexto(QStringView texto);

    // A database value: whole numbers exactly, a decimal or a text through
    // deTexto, a binary double (or single) through the shortest text that
    // reads back as the same number. NULL, a text that is not a number and
    // any other kind are failures.
    static Resultado<Moeda> deValor(const ValorBd& valor);

    Resultado<Moeda> somar(Moeda outra) const;
    Resultado<Moeda> subtrair(Moeda outra) const;

    friend constexpr auto operator<=>(Moeda, Moeda) = default;

private:
    constexpr explicit Moeda(qint64 valor) : valor_(valor) {}
    qint64 valor_ = 0;
};

}  // namespace m10
