#pragma once

#include <QAnyStringView>
#include <QString>

namespace m10 {

// One value of a result as the engine handed it, not yet converted: a whole
// number, a binary double (or single), the exact decimal text of a DECIMAL,
// NUMERIC or MONEY column, a text, or a value of another kind that no reading
// of this system accepts. A view: texts point into the LinhasConsulta they came
// from and live as long as it does.
class ValorBd {
public:
    enum class Tipo : quint8 { Nulo, Inteiro, Real, RealSimples, Decimal, Texto, Outro };

    constexpr ValorBd() = default;
    static ValorBd inteiro(qint64 valor);
    static ValorBd real(double valor);
    static ValorBd realSimples(float valor);
    static ValorBd decimal(QAnyStringView texto);
    static ValorBd texto(QAnyStringView texto);
    // `descricao` names the kind for messages ("binário", "data", ...).
    static ValorBd outro(QAnyStringView descricao);

    Tipo tipo() const { return tipo_; }
    bool nulo() const { return tipo_ == Tipo::Nulo; }
    qint64 valorInteiro() const { return inteiro_; }
    double valorReal() const { return real_; }
    // The text of a Decimal, Texto or Outro, as it arrived.
    QAnyStringView vista() const { return vista_; }

    // As text: a text unchanged, a whole number as its decimal digits, a double
    // as its shortest text (a whole number without a fraction), a decimal as
    // it arrived. NULL and other kinds give the empty text.
    QString emTexto() const;
    // As emTexto, and a decimal whose fraction is all zeros ("501234567.0000",
    // as a DECIMAL(9,0) column may arrive) loses the fraction.
    QString emTextoInteiro() const;

    // The kind, in Portuguese, for messages ("texto", "número decimal", ...).
    QString nomeTipo() const;

private:
    Tipo tipo_ = Tipo::Nulo;
    qint64 inteiro_ = 0;
    double real_ = 0;
    QAnyStringView vista_;
};

}  // namespace m10
