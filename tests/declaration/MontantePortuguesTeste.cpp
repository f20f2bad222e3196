/*
 * Checks montantePortugues, which writes a Moeda with a comma as the decimal mark and at least two
 * but up to four decimals. Given a separator character, it also groups the whole part in threes.
 */
#include "declaration/MontantePortugues.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

using namespace m10;

namespace {

Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

TEST(MontantePortugues, DuasCasasEAFracaoDeCentimoQuandoHa)
{
    const struct {
        const char* valor;
        const char* sem;
        const char* com;
    } casos[] = {
        {"0", "0,00", "0,00"},
        {"12.3", "12,30", "12,30"},
        {"-5", "-5,00", "-5,00"},
        {"0.0005", "0,0005", "0,0005"},
        {"-0.005", "-0,005", "-0,005"},
        {"1234.5670", "1234,567", "1 234,567"},
        {"999.99", "999,99", "999,99"},
        {"-1234567.89", "-1234567,89", "-1 234 567,89"},
        {"922337203685477.5807", "922337203685477,5807", "922 337 203 685 477,5807"},
        {"-922337203685477.5808", "-922337203685477,5808", "-922 337 203 685 477,5808"},
    };
    // Each value is formatted twice, without a separator and with u' ' for the grouped column.
    // "1234.5670" keeps three decimals because its fourth is zero.
    for (const auto& caso : casos) {
        EXPECT_EQ(montantePortugues(euros(caso.valor)), QString::fromLatin1(caso.sem)) << caso.valor;
        EXPECT_EQ(montantePortugues(euros(caso.valor), u' '), QString::fromLatin1(caso.com)) << caso.valor;
    }
}

}  // namespace
