#include "declaration/Moeda.h"

#include "declaration/TextoMontante.h"

#include <QtNumeric>

#include <charconv>
#include <cmath>
#include <limits>
#include <type_traits>

namespace m10 {
namespace {

// The texts of a failure are made only on failing: a run reads millions of
// amounts that are fine.
Falha falhaNumero(QAnyStringView texto)
{
    return {Origem::Dados, QStringLiteral("O valor \"%1\" não é um número.").arg(texto.toString())};
}

Falha falhaIntervalo(QAnyStringView texto)
{
    return {Origem::Dados,
            QStringLiteral("O valor \"%1\" está fora do intervalo dos montantes.").arg(texto.toString())};
}

// Exponents beyond this cannot give a representable non-zero amount.
constexpr int ExpoenteMaximo = 100000;

// Significant digits kept: an amount has at most 19, and the rounding looks
// at one more; beyond these only whether any is not zero matters.
constexpr int DigitosGuardados = 40;

// Blanks as QStringView::trimmed() sees them; in UTF-8 only ASCII ones, since
// other bytes may be part of a character.
template <typename Unidade>
bool espaco(Unidade c)
{
    if constexpr (sizeof(Unidade) == 1)
        return c < 0x80 && QChar::isSpace(static_cast<char16_t>(c));
    else
        return QChar::isSpace(static_cast<char16_t>(c));
}

// The decimal text rule of deTexto over code units of any width; the caller
// words a message with the original text.
enum class Analise { Numero, NaoNumero, ForaIntervalo };

template <typename Unidade>
Analise analisar(const Unidade* texto, qsizetype n, qint64& resultado)
{
    qsizetype i = 0;
    while (i < n && espaco(texto[i])) ++i;
    while (n > i && espaco(texto[n - 1])) --n;

    bool negativo = false;
    if (i < n && (texto[i] == '-' || texto[i] == '+')) {
        negativo = texto[i] == '-';
        ++i;
    }

    char digitos[DigitosGuardados];
    int guardados = 0;
    qint64 significativos = 0;    // digits after the leading zeros, kept or not
    bool outrosNaoNulos = false;  // a non-zero digit beyond those kept
    qint64 casasDecimais = 0;
    bool algumDigito = false;
    bool ponto = false;
    for (; i < n; ++i) {
        const auto c = texto[i];
        if (c >= '0' && c <= '9') {
            algumDigito = true;
            if (ponto) ++casasDecimais;
            if (significativos == 0 && c == '0') continue;
            ++significativos;
            if (guardados < DigitosGuardados) {
                digitos[guardados++] = static_cast<char>(c - '0');
            } else if (c != '0') {
                outrosNaoNulos = true;
            }
        } else if (c == '.' && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (!algumDigito) return Analise::NaoNumero;

    qint64 expoente = 0;
    if (i < n && (texto[i] == 'e' || texto[i] == 'E')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < n && (texto[i] == '-' || texto[i] == '+')) {
            expoenteNegativo = texto[i] == '-';
            ++i;
        }
        const qsizetype inicio = i;
        for (; i < n && texto[i] >= '0' && texto[i] <= '9'; ++i) {
            if (expoente < ExpoenteMaximo) expoente = expoente * 10 + (texto[i] - '0');
        }
        if (i == inicio) return Analise::NaoNumero;
        if (expoenteNegativo) expoente = -expoente;
    }
    if (i != n) return Analise::NaoNumero;

    resultado = 0;
    if (significativos == 0) return Analise::Numero;
    // The value is the significant digits times 10^deslocamento ten-thousandths.
    const qint64 deslocamento = expoente - casasDecimais + 4;
    qint64 ficam = significativos;  // digits left of the ten-thousandths
    bool arredondarParaCima = false;
    if (deslocamento >= 0) {
        if (significativos + deslocamento > 19) return Analise::ForaIntervalo;
    } else {
        ficam = significativos + deslocamento;
        if (ficam < 0) return Analise::Numero;  // far below half a ten-thousandth
        if (ficam > 19) return Analise::ForaIntervalo;
        // ficam <= 19 < DigitosGuardados: the first digit cut off is kept.
        const int primeiroResto = ficam < guardados ? digitos[ficam] : 0;
        bool restoDepoisDoMeio = outrosNaoNulos;
        for (qint64 k = ficam + 1; k < guardados && !restoDepoisDoMeio; ++k)
            restoDepoisDoMeio = digitos[k] != 0;
        if (primeiroResto > 5 || (primeiroResto == 5 && restoDepoisDoMeio)) {
            arredondarParaCima = true;
        } else if (primeiroResto == 5) {
            arredondarParaCima = ficam > 0 && digitos[ficam - 1] % 2 == 1;  // half to even
        }
    }

    quint64 magnitude = 0;  // at most 19 digits: fits
    for (qint64 k = 0; k < ficam; ++k)
        magnitude = magnitude * 10 + static_cast<quint64>(k < guardados ? digitos[k] : 0);
    if (deslocamento > 0) {
        for (qint64 k = 0; k < deslocamento; ++k) magnitude *= 10;
    }
    if (arredondarParaCima) ++magnitude;
    // The negative side reaches one further than the positive.
    const quint64 limite = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (magnitude > limite) return Analise::ForaIntervalo;
    resultado = static_cast<qint64>(negativo ? 0 - magnitude : magnitude);
    return Analise::Numero;
}

template <typename Unidade>
Resultado<Moeda> deUnidades(const Unidade* texto, qsizetype n, QAnyStringView original)
{
    qint64 valor = 0;
    switch (analisar(texto, n, valor)) {
        case Analise::Numero:
            return Moeda::deDezMilesimas(valor);
        case Analise::NaoNumero:
            return falhaNumero(original);
        case Analise::ForaIntervalo:
            return falhaIntervalo(original);
    }
    return falhaNumero(original);
}

// The shortest text that reads back as the same binary number: the decimal
// the database meant.
template <typename Real>
Resultado<Moeda> deReal(Real real)
{
    char texto[64];
    const auto [fim, erro] = std::to_chars(texto, texto + sizeof texto, real);
    const QLatin1StringView original(texto, erro == std::errc() ? fim - texto : 0);
    if (!std::isfinite(real) || erro != std::errc()) return falhaNumero(original);
    qint64 valor = 0;
    if (analisar(texto, fim - texto, valor) != Analise::Numero) return falhaIntervalo(original);
    return Moeda::deDezMilesimas(valor);
}

}  // namespace

Resultado<Moeda> Moeda::deTexto(QStringView texto)
{
    return deUnidades(texto.utf16(), texto.size(), texto);
}

Resultado<Moeda> Moeda::deValor(const ValorBd& valor)
{
    switch (valor.tipo()) {
        case ValorBd::Tipo::Nulo:
            return Falha{Origem::Dados, QStringLiteral("O valor está vazio (NULL).")};
        case ValorBd::Tipo::Inteiro: {
            qint64 resultado = 0;
            if (qMulOverflow(valor.valorInteiro(), Escala, &resultado))
                return falhaIntervalo(QString::number(valor.valorInteiro()));
            return Moeda(resultado);
        }
        case ValorBd::Tipo::Real:
            return deReal(valor.valorReal());
        case ValorBd::Tipo::RealSimples:
            return deReal(static_cast<float>(valor.valorReal()));
        case ValorBd::Tipo::Decimal:
        case ValorBd::Tipo::Texto:
            return valor.vista().visit([&](auto vista) -> Resultado<Moeda> {
                using Vista = decltype(vista);
                if constexpr (std::is_same_v<Vista, QStringView>) {
                    return deUnidades(vista.utf16(), vista.size(), vista);
                } else {
                    // UTF-8 beyond ASCII is never a digit, a sign or a blank
                    // this rule knows.
                    return deUnidades(reinterpret_cast<const unsigned char*>(vista.data()), vista.size(),
                                      vista);
                }
            });
        case ValorBd::Tipo::Outro:
            break;
    }
    return Falha{Origem::Dados,
                 QStringLiteral("O valor não é um número (é do tipo %1).").arg(valor.nomeTipo())};
}

Resultado<Moeda> Moeda::somar(Moeda outra) const
{
    qint64 resultado = 0;
    if (qAddOverflow(valor_, outra.valor_, &resultado)) {
        return Falha{Origem::Dados,
                     QStringLiteral("A soma de %1 com %2 está fora do intervalo dos montantes.")
                         .arg(textoMontante(*this, EstiloMontante::Exato),
                              textoMontante(outra, EstiloMontante::Exato))};
    }
    return Moeda(resultado);
}

Resultado<Moeda> Moeda::subtrair(Moeda outra) const
{
    qint64 resultado = 0;
    if (qSubOverflow(valor_, outra.valor_, &resultado)) {
        return Falha{Origem::Dados,
                     QStringLiteral("A diferença entre %1 e %2 está fora do intervalo dos montantes.")
                         .arg(textoMontante(*this, EstiloMontante::Exato),
                              textoMontante(outra, EstiloMontante::Exato))};
    }
    return Moeda(resultado);
}

}  // namespace m10
