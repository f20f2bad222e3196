/*
 * Checks that emTextoInteiro gives the bare digits of a number whose fraction is zero and keeps
 * the digits of other numbers as written, including trailing zeros. It leaves any text exactly as
 * typed, and a null value gives an empty text.
 */
#include "declaration/execucao/ValorBd.h"

#include <gtest/gtest.h>

namespace m10 {
namespace {

TEST(ValorBdTeste, EmTextoInteiroDaOsAlgarismosDeUmNumero)
{
    const std::pair<ValorBd, QString> casos[] = {
        {ValorBd::inteiro(501234567), "501234567"},
        {ValorBd::real(501234567.0), "501234567"},
        {ValorBd::real(12.5), "12.5"},
        {ValorBd::decimal(u"501234567.0000"), "501234567"},  // DECIMAL(9,0) as some drivers hand it
        {ValorBd::decimal(u"501234567."), "501234567"},
        {ValorBd::decimal(u"12.50"), "12.50"},
        {ValorBd::texto(u"0345"), "0345"},
        {ValorBd::texto(u"501234567.0"), "501234567.0"},  // a text stays as typed
        {ValorBd::texto(u" 0345.0"), " 0345.0"},
        {ValorBd(), ""},
    };
    for (const auto& [valor, esperado] : casos) {
        EXPECT_EQ(valor.emTextoInteiro(), esperado) << esperado.toStdString();
    }
}

}  // namespace
}  // namespace m10
