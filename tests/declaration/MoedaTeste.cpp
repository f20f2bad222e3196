/*
 * Checks Moeda, an amount held as a signed 64-bit count of ten-thousandths. The tests cover
 * parsing from text, reading database values of several kinds, and exact addition and subtraction.
 * Each table-driven test maps an input to the expected count, or to std::nullopt where the call
 * must return a failure. Results are compared through lido, so success and refusal are checked by
 * the same EXPECT_EQ.
 */
#include "declaration/Moeda.h"
#include "support/ImpressaoQt.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <limits>
#include <optional>

using namespace m10;

namespace {

// The bounds of the count. As amounts they are 922337203685477.5807 and -922337203685477.5808, the
// edges that the range cases probe.
constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
constexpr qint64 Minimo = std::numeric_limits<qint64>::min();

// Turns a Resultado into an optional count, with a failure becoming std::nullopt, so refused and
// accepted inputs compare against the same table column.
std::optional<qint64> lido(const Resultado<Moeda>& resultado)
{
    if (!resultado) return std::nullopt;
    return resultado->dezMilesimas();
}

}  // namespace

TEST(Moeda, DeTexto)
{
    struct Caso {
        const char* texto;
        std::optional<qint64> dezMilesimas;  // nullopt: refused
    };
    // Worked rounding: "0.00015" is 1.5 ten-thousandths and goes to the even 2, and "0.00025" is
    // 2.5 and also goes to 2. "0.000250001" is just over the half and goes to 3.
    // "922337203685477.58075" would round up to Maximo + 1, so it is refused.
    const Caso casos[] = {
        {"0", 0},
        {"12.34", 123400},
        {"-12.34", -123400},
        {"+7", 70000},
        {"  1.5\t", 15000},
        {".5", 5000},
        {"5.", 50000},
        {"000000000000000000000001", 10000},
        {"1.5E+3", 15000000},
        {"1e-4", 1},
        {"-2.5e-2", -250},
        // Past the fourth decimal: half to even.
        {"1.23456", 12346},
        {"1.23454", 12345},
        {"0.00005", 0},
        {"0.00015", 2},
        {"0.00025", 2},
        {"0.0002500", 2},
        {"0.000250001", 3},
        {"0.00004999", 0},
        {"-0.00015", -2},
        {"-0.00005", 0},  // no negative zero
        {"123456789012345678901234567890e-30", 1235},
        {"1e-400", 0},
        {"0e400", 0},
        // The range of a signed 64-bit count of ten-thousandths.
        {"922337203685477.5807", Maximo},
        {"922337203685477.5808", std::nullopt},
        {"-922337203685477.5808", Minimo},
        {"-922337203685477.5809", std::nullopt},
        {"922337203685477.58074", Maximo},
        {"922337203685477.58075", std::nullopt},  // rounds past the maximum
        {"99999999999999999999", std::nullopt},
        {"1e400", std::nullopt},
        {"1e99999999999999999999", std::nullopt},
        // Not numbers.
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"1.2.3", std::nullopt},
        {"1,5", std::nullopt},
        {"12abc", std::nullopt},
        {"abc", std::nullopt},
        {"--1", std::nullopt},
        {"+-1", std::nullopt},
        {"1e", std::nullopt},
        {"1e+", std::nullopt},
        {"e5", std::nullopt},
        {"0x10", std::nullopt},
        {"1 000", std::nullopt},
        {"\xD9\xA1\xD9\xA2", std::nullopt},  // Arabic-Indic digits
    };
    for (const Caso& caso : casos) {
        const Resultado<Moeda> resultado = Moeda::deTexto(QString::fromUtf8(caso.texto));
        EXPECT_EQ(lido(resultado), caso.dezMilesimas) << '"' << caso.texto << '"';
        if (!resultado) {
            // A refusal must quote the text it refused, so a user can see which input was wrong.
            EXPECT_TRUE(resultado.falha().descricao.contains(QString::fromUtf8(caso.texto)))
                << resultado.falha().descricao.toStdString();
        }
    }
}

TEST(Moeda, DeValorDaBaseDeDados)
{
    struct Caso {
        const char* nome;
        ValorBd valor;
        std::optional<qint64> dezMilesimas;
    };
    // "integer too large" is the first whole number whose value times 10000 exceeds Maximo:
    // 922337203685478 × 10000 is past 9223372036854775807. For "double 2.675" the double lies just
    // below 2.675 yet still rounds to 2.6750 at the fourth decimal, giving 26750.
    const Caso casos[] = {
        {"int", ValorBd::inteiro(5), 50000},
        {"negative", ValorBd::inteiro(-3), -30000},
        {"integer too large", ValorBd::inteiro(Maximo / 10000 + 1), std::nullopt},
        {"double 0.1", ValorBd::real(0.1), 1000},
        {"double 2.675", ValorBd::real(2.675), 26750},  // the nearest double is below 2.675
        {"double 1e-5", ValorBd::real(1e-5), 0},
        {"double 0.00015", ValorBd::real(0.00015), 2},  // half to even from the shortest text
        {"double 1e20", ValorBd::real(1e20), std::nullopt},
        {"double NaN", ValorBd::real(std::numeric_limits<double>::quiet_NaN()), std::nullopt},
        {"double infinity", ValorBd::real(std::numeric_limits<double>::infinity()), std::nullopt},
        // A single's own shortest text, not its widened double's 2.6749999523162842.
        {"single 2.675", ValorBd::realSimples(2.675f), 26750},
        {"single 0.1", ValorBd::realSimples(0.1f), 1000},
        {"decimal", ValorBd::decimal(QLatin1StringView("-99999999999.9999")), -999999999999999},
        {"decimal of six places", ValorBd::decimal(QLatin1StringView("0.000050")), 0},
        {"text", ValorBd::texto(u"1234.5678"), 12345678},
        {"UTF-8 text", ValorBd::texto(QUtf8StringView("-0.01")), -100},
        {"UTF-8 text, not a number", ValorBd::texto(QUtf8StringView("12€")), std::nullopt},
        {"text with comma", ValorBd::texto(u"1,5"), std::nullopt},
        {"null", ValorBd(), std::nullopt},
        {"binary", ValorBd::outro(QUtf8StringView("binário")), std::nullopt},
    };
    // deValor is expected to refuse null and binary values as well as any text that deTexto would
    // refuse.
    for (const Caso& caso : casos)
        EXPECT_EQ(lido(Moeda::deValor(caso.valor)), caso.dezMilesimas) << caso.nome;
}

TEST(Moeda, SomaESubtracaoExatasOuFalha)
{
    // One ten-thousandth, the smallest step, so each sum lands exactly on a bound or one past it.
    const Moeda um = Moeda::deDezMilesimas(1);
    // 1000 + (-1001) crosses zero and gives -1.
    EXPECT_EQ(lido(Moeda::deDezMilesimas(1000).somar(Moeda::deDezMilesimas(-1001))), -1);
    EXPECT_EQ(lido(Moeda::deDezMilesimas(Maximo - 1).somar(um)), Maximo);
    EXPECT_EQ(lido(Moeda::deDezMilesimas(Maximo).somar(um)), std::nullopt);
    EXPECT_EQ(lido(Moeda::deDezMilesimas(Minimo).somar(Moeda::deDezMilesimas(-1))), std::nullopt);
    EXPECT_EQ(lido(Moeda::deDezMilesimas(Minimo + 1).subtrair(um)), Minimo);
    EXPECT_EQ(lido(Moeda::deDezMilesimas(Minimo).subtrair(um)), std::nullopt);
    // The magnitude of Minimo is one more than Maximo, so taking Minimo away from a default Moeda
    // is expected to fail rather than wrap.
    EXPECT_EQ(lido(Moeda().subtrair(Moeda::deDezMilesimas(Minimo))), std::nullopt);
}
