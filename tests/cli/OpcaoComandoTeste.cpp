// The help's lines of a command's options, laid out from its list.

#include "cli/OpcaoComando.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// Options that fit within 24 columns, such as "  --ano AAAA" at 12 characters, are padded out to
// 24 so their help starts there. "  --tempo-limite SEGUNDOS" is 25 characters, so its help moves
// to the next line, and every line of a multi-line help is indented to column 24.
TEST(OpcaoComando, AjudaNumaColunaEAsRepetiveisPeloNome)
{
    const OpcaoComando curta{"ano", "AAAA", "Ano."};
    const OpcaoComando longa{"tempo-limite", "SEGUNDOS", "Tempo máximo,\nem segundos."};
    // The trailing true marks the option for textoRepetiveis. An empty value, as here, makes its
    // help line show the name alone.
    const OpcaoComando interruptor{"estrito", {}, "Erros.", true};
    const OpcaoComando repetivel{"base-dados", "NOME", "Base.", true};

    // The -h, --help line comes after the given options in both calls below.
    EXPECT_EQ(ajudaOpcoes({curta, longa, interruptor}),
              "  --ano AAAA            Ano.\n"
              "  --tempo-limite SEGUNDOS\n"
              "                        Tempo máximo,\n"
              "                        em segundos.\n"
              "  --estrito             Erros.\n"
              "  -h, --help            Mostra esta ajuda.\n");
    // comAjuda changes only the help text: the name and value of curta stay the same.
    EXPECT_EQ(ajudaOpcoes({curta.comAjuda("Ano das declarações.")}),
              "  --ano AAAA            Ano das declarações.\n"
              "  -h, --help            Mostra esta ajuda.\n");

    EXPECT_EQ(textoRepetiveis({curta, longa}), "");
    EXPECT_EQ(textoRepetiveis({curta, repetivel}), "--base-dados");
    // Only the marked options are named, in list order, and a repeated one is named again. They
    // are joined with commas and a final "e".
    EXPECT_EQ(textoRepetiveis({repetivel, curta, interruptor}), "--base-dados e --estrito");
    EXPECT_EQ(textoRepetiveis({repetivel, interruptor, repetivel.comAjuda("Outra.")}),
              "--base-dados, --estrito e --base-dados");
}

}  // namespace
}  // namespace m10::teste
