/*
 * Checks tax numbers by their check digit: digitoControloNif weights the first eight digits from 9
 * down to 2 and takes the sum modulo 11, and nifValido compares the result with the ninth digit.
 * noveAlgarismos checks the shape alone. Every function works on any encoding QAnyStringView
 * holds, through visit and unidade.
 */
#include "declaration/verificacao/NifValido.h"

#include <QString>  // defines QAnyStringView::visit

namespace m10 {
namespace {

// The code unit at `i` of any view QAnyStringView holds; a byte of UTF-8
// beyond ASCII is never a digit, so counting bytes there is harmless.
template <typename Texto>
char32_t unidade(const Texto& texto, qsizetype i)
{
    const auto c = texto[i];
    if constexpr (requires { c.unicode(); }) {
        return c.unicode();
    } else {
        // Cast to unsigned char so that bytes from 0x80 become large values rather than negative
        // ones.
        return static_cast<unsigned char>(c);
    }
}

template <typename Texto>
bool digito(const Texto& texto, qsizetype i)
{
    const char32_t c = unidade(texto, i);
    return c >= U'0' && c <= U'9';
}

template <typename Texto>
int valor(const Texto& texto, qsizetype i)
{
    // Meaningful only after digito has confirmed the unit at i.
    return static_cast<int>(unidade(texto, i) - U'0');
}

}  // namespace

std::optional<int> digitoControloNif(QAnyStringView nif)
{
    return nif.visit([](auto texto) -> std::optional<int> {
        // Only the first eight are read, so longer text passes here; nifValido is what demands
        // exactly nine.
        if (texto.size() < 8) return std::nullopt;
        int soma = 0;
        for (qsizetype i = 0; i < 8; ++i) {
            if (!digito(texto, i)) return std::nullopt;
            // Example: 12345678 sums 9+16+21+24+25+24+21+16 = 156; 156 % 11 = 2, so the check
            // digit is 11 - 2 = 9.
            soma += valor(texto, i) * static_cast<int>(9 - i);
        }
        const int resto = soma % 11;
        // Remainders 0 and 1 both give 0, keeping the digit in 0 to 9.
        return resto < 2 ? 0 : 11 - resto;
    });
}

bool nifValido(QAnyStringView nif)
{
    return nif.visit([](auto texto) {
        // The ninth unit is confirmed a digit before valor reads it.
        if (texto.size() != 9 || !digito(texto, 8)) return false;
        const std::optional<int> controlo = digitoControloNif(texto);
        return controlo && *controlo == valor(texto, 8);
    });
}

bool noveAlgarismos(QAnyStringView nif)
{
    return nif.visit([](auto texto) {
        if (texto.size() != 9) return false;
        for (qsizetype i = 0; i < 9; ++i) {
            if (!digito(texto, i)) return false;
        }
        return true;
    });
}

}  // namespace m10
