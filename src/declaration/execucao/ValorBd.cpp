/*
 * Builds ValorBd values through one factory per kind, each setting the kind and the one member
 * that kind uses. It also turns a value into text, or into the name of its kind for messages.
 * Texts are held as views, so a value lasts only as long as the storage it points into.
 */
#include "declaration/execucao/ValorBd.h"

#include <array>
#include <charconv>
#include <cmath>

namespace m10 {

namespace {

// The shortest text that reads back as the same binary number.
template <typename Real>
QString textoMaisCurto(Real valor)
{
    std::array<char, 64> texto{};
    // With no format given, to_chars writes the shortest text that reads back as the same value;
    // on any error the result is the empty text.
    const auto [fim, erro] = std::to_chars(texto.data(), texto.data() + texto.size(), valor);
    if (erro != std::errc()) return {};
    return QString::fromLatin1(texto.data(), fim - texto.data());
}

}  // namespace

ValorBd ValorBd::inteiro(qint64 valor)
{
    ValorBd v;
    v.tipo_ = Tipo::Inteiro;
    v.inteiro_ = valor;
    return v;
}

ValorBd ValorBd::real(double valor)
{
    ValorBd v;
    v.tipo_ = Tipo::Real;
    v.real_ = valor;
    return v;
}

ValorBd ValorBd::realSimples(float valor)
{
    ValorBd v;
    v.tipo_ = Tipo::RealSimples;
    v.real_ = valor;  // exact: every float is a double
    return v;
}

ValorBd ValorBd::decimal(QAnyStringView texto)
{
    ValorBd v;
    v.tipo_ = Tipo::Decimal;
    v.vista_ = texto;
    return v;
}

ValorBd ValorBd::texto(QAnyStringView texto)
{
    ValorBd v;
    v.tipo_ = Tipo::Texto;
    v.vista_ = texto;
    return v;
}

ValorBd ValorBd::outro(QAnyStringView descricao)
{
    ValorBd v;
    v.tipo_ = Tipo::Outro;
    v.vista_ = descricao;
    return v;
}

QString ValorBd::emTexto() const
{
    switch (tipo_) {
        case Tipo::Nulo:
        case Tipo::Outro:
            return {};
        case Tipo::Inteiro:
            return QString::number(inteiro_);
        case Tipo::Real:
        case Tipo::RealSimples:
            // Whole numbers within the exact range of a double read as plain digits.
            if (std::isfinite(real_) && std::trunc(real_) == real_ && std::fabs(real_) < 9007199254740992.0)
                return QString::number(static_cast<qint64>(real_));
            // A RealSimples is cast back to float first, so its text is the float's shortest: 0.1f
            // gives "0.1", not the widened double's long digits.
            return tipo_ == Tipo::Real ? textoMaisCurto(real_) : textoMaisCurto(static_cast<float>(real_));
        case Tipo::Decimal:
        case Tipo::Texto:
            return vista_.toString();
    }
    return {};
}

QString ValorBd::emTextoInteiro() const
{
    QString texto = emTexto();
    // Only a Decimal is trimmed: "12.000" gives "12", "12.50" is kept, and "12." gives "12"
    // because an empty fraction counts as all zeros.
    if (tipo_ != Tipo::Decimal) return texto;
    const qsizetype ponto = texto.indexOf(u'.');
    if (ponto < 0) return texto;
    for (qsizetype i = ponto + 1; i < texto.size(); ++i) {
        if (texto[i] != u'0') return texto;
    }
    texto.truncate(ponto);
    return texto;
}

QString ValorBd::nomeTipo() const
{
    switch (tipo_) {
        case Tipo::Nulo:
            return QStringLiteral("vazio (NULL)");
        case Tipo::Inteiro:
            return QStringLiteral("número inteiro");
        case Tipo::Real:
        case Tipo::RealSimples:
            return QStringLiteral("número de vírgula flutuante");
        case Tipo::Decimal:
            return QStringLiteral("número decimal");
        case Tipo::Texto:
            return QStringLiteral("texto");
        case Tipo::Outro:
            // An Outro names itself with the descricao it was built with.
            return vista_.toString();
    }
    return {};
}

}  // namespace m10
