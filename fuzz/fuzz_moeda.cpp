// An amount read from database text against an exact reference written here
// with digit strings: the same ten-thousandths, or the same refusal.

#include "declaration/Moeda.h"
#include "declaration/execucao/ValorBd.h"

#include <QChar>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

using namespace m10;

namespace {

enum class Esperado { Numero, NaoNumero, ForaIntervalo };

struct Referencia {
    Esperado tipo = Esperado::NaoNumero;
    qint64 valor = 0;
};

// Past this an exponent only says "far beyond any amount": the digits of any
// input are far fewer.
constexpr qint64 ExpoenteEnorme = 1'000'000'000;

bool algarismo(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// The rule, as the amount's documentation words it: blanks around, an
// optional sign, digits with at most one point (one digit at least), an
// optional exponent with digits; the value rounded half to even to four
// decimals; within a signed 64-bit count of ten-thousandths.
template <typename Blanco>
Referencia referencia(std::u16string texto, Blanco blanco)
{
    while (!texto.empty() && blanco(texto.back())) texto.pop_back();
    size_t i = 0;
    while (i < texto.size() && blanco(texto[i])) ++i;

    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) negativo = texto[i++] == u'-';
    std::string digitos;  // every digit, the point taken out
    qint64 decimais = 0;
    bool ponto = false;
    for (; i < texto.size(); ++i) {
        if (algarismo(texto[i])) {
            digitos += static_cast<char>(texto[i]);
            if (ponto) ++decimais;
        } else if (texto[i] == u'.' && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (digitos.empty()) return {};
    qint64 expoente = 0;
    if (i < texto.size() && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < texto.size() && (texto[i] == u'+' || texto[i] == u'-')) expoenteNegativo = texto[i++] == u'-';
        const size_t inicio = i;
        for (; i < texto.size() && algarismo(texto[i]); ++i)
            expoente = std::min(ExpoenteEnorme, expoente * 10 + (texto[i] - u'0'));
        if (i == inicio) return {};
        if (expoenteNegativo) expoente = -expoente;
    }
    if (i != texto.size()) return {};

    const size_t zeros = digitos.find_first_not_of('0');
    if (zeros == std::string::npos) return {Esperado::Numero, 0};
    digitos.erase(0, zeros);
    // The value is digitos × 10^escala ten-thousandths.
    const qint64 escala = expoente - decimais + 4;
    const qint64 n = static_cast<qint64>(digitos.size());
    std::string inteiros = digitos;
    bool acima = false;
    if (escala >= 0) {
        if (n + escala > 20) return {Esperado::ForaIntervalo};
        inteiros.append(static_cast<size_t>(escala), '0');
    } else {
        const qint64 cortados = -escala;
        if (cortados > n) return {Esperado::Numero, 0};  // below half a ten-thousandth
        inteiros = digitos.substr(0, static_cast<size_t>(n - cortados));
        const std::string resto = digitos.substr(static_cast<size_t>(n - cortados));
        const bool restoAlemDoPrimeiro = resto.find_first_not_of('0', 1) != std::string::npos;
        if (resto[0] > '5' || (resto[0] == '5' && restoAlemDoPrimeiro)) {
            acima = true;
        } else if (resto[0] == '5') {
            acima = !inteiros.empty() && (inteiros.back() - '0') % 2 == 1;
        }
        if (inteiros.size() > 20) return {Esperado::ForaIntervalo};
    }
    unsigned __int128 magnitude = 0;
    for (const char c : inteiros) magnitude = magnitude * 10 + static_cast<unsigned>(c - '0');
    if (acima) ++magnitude;
    const unsigned __int128 limite =
        static_cast<unsigned __int128>(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (magnitude > limite) return {Esperado::ForaIntervalo};
    const qint64 valor =
        negativo ? static_cast<qint64>(0 - static_cast<quint64>(magnitude)) : static_cast<qint64>(magnitude);
    return {Esperado::Numero, valor};
}

void comparar(const Resultado<Moeda>& lido, const Referencia& certo)
{
    switch (certo.tipo) {
        case Esperado::Numero:
            if (!lido.ok() || lido->dezMilesimas() != certo.valor) std::abort();
            return;
        case Esperado::NaoNumero:
            if (lido.ok() || !lido.falha().descricao.contains(QStringLiteral("não é um número")))
                std::abort();
            return;
        case Esperado::ForaIntervalo:
            if (lido.ok() || !lido.falha().descricao.contains(QStringLiteral("fora do intervalo")))
                std::abort();
            return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const auto* bytes = reinterpret_cast<const char*>(dados);
    const auto n = static_cast<qsizetype>(tamanho);

    // As UTF-16 (a text column): blanks are every blank Qt knows.
    const QString texto = QString::fromUtf8(bytes, n);
    std::u16string unidades(reinterpret_cast<const char16_t*>(texto.utf16()),
                            static_cast<size_t>(texto.size()));
    const auto blancoUnicode = [](char16_t c) { return QChar::isSpace(c); };
    const Referencia emTexto = referencia(unidades, blancoUnicode);
    comparar(Moeda::deTexto(texto), emTexto);
    comparar(Moeda::deValor(ValorBd::texto(texto)), emTexto);

    // As bytes (a decimal's text, a UTF-8 column): only ASCII blanks, since a
    // byte beyond ASCII is part of some character.
    std::u16string porBytes;
    for (size_t i = 0; i < tamanho; ++i) porBytes += static_cast<char16_t>(dados[i]);
    const auto blancoAscii = [](char16_t c) { return c < 0x80 && QChar::isSpace(c); };
    const Referencia emBytes = referencia(porBytes, blancoAscii);
    comparar(Moeda::deValor(ValorBd::texto(QUtf8StringView(bytes, n))), emBytes);
    comparar(Moeda::deValor(ValorBd::decimal(QLatin1StringView(bytes, n))), emBytes);

    // Eight bytes are also a binary double and four a single: any of them,
    // infinities and NaN included, converts or fails without harm.
    if (tamanho == sizeof(double)) {
        double real = 0;
        std::memcpy(&real, dados, sizeof real);
        (void)Moeda::deValor(ValorBd::real(real));
    } else if (tamanho == sizeof(float)) {
        float real = 0;
        std::memcpy(&real, dados, sizeof real);
        (void)Moeda::deValor(ValorBd::realSimples(real));
    }
    return 0;
}
