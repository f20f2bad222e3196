// The progress window of a batch: what it reads, and a bar that shows only
// what is done, however many are read at once.

#include "gui/JanelaProgresso.h"

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

TEST(JanelaProgressoTeste, LoteNomeiaOQueLeEABarraSoMostraOQueEstaFeito)
{
    JanelaProgresso janela(nullptr, std::chrono::milliseconds(60000), 4);
    const int maximo = janela.maximum();
    // Checking fills the bar's first quarter and declaring the rest; if maximum() were 1000,
    // quarto is 250, one of four databases checked expects 62, and one of two companies declared
    // expects 250 + 375 = 625.
    const int quarto = maximo / 4;
    using F = ProgressoLote::Fase;
    struct Passo {
        ProgressoLote progresso;
        const char* texto;
        // Expected bar value: it follows the count of finished items (the third number), not which
        // one is being read (the first), so reading the fourth database with none done still
        // expects 1.
        int valor;
    };
    // Four databases checked at once, then two companies declared at once.
    const Passo passos[] = {
        {{F::Verificacao, 1, 0, 4, "EMPA", {}}, "A verificar a base de dados EMPA (1 de 4)…", 1},
        {{F::Verificacao, 2, 0, 4, "EMPA2", {}}, "A verificar a base de dados EMPA2 (2 de 4)…", 1},
        {{F::Verificacao, 4, 0, 4, "OUTRA", {}}, "A verificar a base de dados OUTRA (4 de 4)…", 1},
        {{F::Verificacao, 4, 1, 4, "OUTRA", {}}, "A verificar a base de dados OUTRA (4 de 4)…", quarto / 4},
        {{F::Verificacao, 4, 4, 4, "OUTRA", {}}, "A verificar a base de dados OUTRA (4 de 4)…", quarto},
        {{F::Declaracao, 1, 0, 2, "501234560", {"EMPA", "EMPA2"}},
         "A declarar a empresa 501234560 (1 de 2)…\nA ler as bases de dados EMPA, EMPA2",
         quarto},
        {{F::Declaracao, 2, 0, 2, "509999999", {"EMPB"}},
         "A declarar a empresa 509999999 (2 de 2)…\nA ler a base de dados EMPB",
         quarto},
        {{F::Declaracao, 2, 1, 2, "509999999", {"EMPB"}},
         "A declarar a empresa 509999999 (2 de 2)…\nA ler a base de dados EMPB",
         quarto + (maximo - quarto) / 2},
        {{F::Declaracao, 2, 2, 2, "509999999", {"EMPB"}},
         "A declarar a empresa 509999999 (2 de 2)…\nA ler a base de dados EMPB",
         maximo},
    };
    // One window takes every step in order, so each step shows whether mostrar keeps or moves the
    // earlier value; SCOPED_TRACE tags any failure with that step's expected label.
    for (const Passo& passo : passos) {
        SCOPED_TRACE(passo.texto);
        janela.mostrar(passo.progresso);
        EXPECT_EQ(janela.labelText(), QString::fromUtf8(passo.texto));
        EXPECT_EQ(janela.value(), passo.valor);
    }
}

}  // namespace
}  // namespace m10::teste
