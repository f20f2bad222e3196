/*
 * Checks VerificaBD, which reports through its bool whether a database belongs to the expected
 * application. Its Estado stays ok in every case shown, even a missing table or column. The base
 * is accepted only when the ParamApl row with numreg 1 holds a code whose first four characters
 * are 1QOR, in either case.
 */
#include "declaration/execucao/VerificaBD.h"

#include "sample/BaseSqlite.h"
#include "support/Assercoes.h"
#include "support/ServidorPagamentos.h"

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

TEST(VerificaBDTeste, SoOCodigoDaAplicacaoComecadoPor1QORAceitaABase)
{
    struct Caso {
        const char* nome;
        std::optional<QList<LinhaParamApl>> paramApl;
        bool esperado;
    };
    const Caso casos[] = {
        {"código da aplicação", QList<LinhaParamApl>{{1, "1QOR0410"}}, true},
        {"só as quatro letras", QList<LinhaParamApl>{{1, "1QOR"}}, true},
        {"minúsculas", QList<LinhaParamApl>{{1, "1qorxyz"}}, true},
        {"só três letras", QList<LinhaParamApl>{{1, "1QO"}}, false},
        {"espaço antes", QList<LinhaParamApl>{{1, " 1QOR"}}, false},
        {"outra aplicação", QList<LinhaParamApl>{{1, "2QOR0410"}}, false},
        {"nulo", QList<LinhaParamApl>{{1, QVariant()}}, false},
        {"sem registos", QList<LinhaParamApl>{}, false},
        {"só outro numreg", QList<LinhaParamApl>{{2, "1QOR0410"}}, false},
        {"sem a tabela", std::nullopt, false},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // A fresh server for each case, so no database from an earlier case remains.
        ServidorPagamentos servidor;
        BasePagamentos base;
        base.paramApl = caso.paramApl;
        servidor.criar("EMPA", base);
        auto bd = servidor.ligar("EMPA");
        // Starts true, so a false result can only come from VerificaBD.
        bool ok = true;
        const Estado verificada = VerificaBD(*bd, ok);
        EXPECT_TRUE(verificada.ok()) << descricaoFalha(verificada).toStdString();
        EXPECT_EQ(ok, caso.esperado);
        bd->Fechar();
    }
}

TEST(VerificaBDTeste, BaseSemColunaAplicNaoEAceite)
{
    ServidorPagamentos servidor;
    // The table keeps its code under Codigo and has no Aplic column, which is enough for the base
    // to be refused.
    TabelaBase paramApl{"ParamApl", {{"numreg", "INT"}, {"Codigo", "NVARCHAR(20)"}}, {{1, "1QOR"}}, {}};
    ASSERT_TRUE(gravarBaseSqlite(servidor.pasta() + "/EMPA.db", {paramApl}).ok());
    auto bd = servidor.ligar("EMPA");
    bool ok = true;
    const Estado verificada = VerificaBD(*bd, ok);
    EXPECT_TRUE(verificada.ok()) << descricaoFalha(verificada).toStdString();
    EXPECT_FALSE(ok);
}

}  // namespace
}  // namespace m10::teste
