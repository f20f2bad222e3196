#include "declaration/Ano.h"

#include <gtest/gtest.h>

using namespace m10;

namespace {

// The year goes unquoted into the query texts and unchanged into the file's
// fixed columns: only four digits within the window's range are a year, the
// same for the window, the command line, the queries and the writer.
TEST(Ano, SoQuatroAlgarismosDentroDoIntervalo)
{
    const struct {
        const char* texto;
        int valor;  // 0: refused
    } casos[] = {
        {"2010", 2010},     {"2024", 2024}, {"2099", 2099}, {"2009", 0},  {"2100", 0},   {"", 0},
        {"0", 0},           {"202", 0},     {"23", 0},      {"20234", 0}, {"2O23", 0},   {"2024;", 0},
        {"2024 or 1=1", 0}, {" 2024", 0},   {"2024 ", 0},   {"+2024", 0}, {"2024.0", 0}, {"２０２４", 0},
    };
    for (const auto& caso : casos) {
        const std::optional<Ano> ano = Ano::deTexto(QString::fromUtf8(caso.texto));
        if (caso.valor == 0) {
            EXPECT_FALSE(ano) << caso.texto;
            continue;
        }
        ASSERT_TRUE(ano) << caso.texto;
        EXPECT_EQ(ano->valor(), caso.valor);
        EXPECT_EQ(ano->texto(), QString::fromUtf8(caso.texto));
    }
}

}  // namespace
