/*
 * Checks LerParametros, which reads the company record of a payments database and copies its four
 * parameter columns into whichever of the matching declaration fields are still empty. Checks also
 * LimpaParametros, which empties those four fields. Fields are filled in order, and a NULL column
 * meant for an empty field stops the read unless ColunaNula::EmFalta is given; in that case the
 * field stays empty and the read goes on. A database without the record succeeds and changes
 * nothing, while one without the table fails.
 */
#include "declaration/execucao/LerParametros.h"

#include "sample/BaseSqlite.h"
#include "support/Assercoes.h"
#include "support/ServidorPagamentos.h"

#include <gtest/gtest.h>

#include <array>

namespace m10::teste {
namespace {

// The six fields by CampoDeclaracao: year, file, then the four parameters.
class CamposTeste final : public CamposParametros {
public:
    QString valorCampo(CampoDeclaracao campo) const override
    {
        // Indexed by the enum's value, so the order of CampoDeclaracao fixes each field's position
        // in the array.
        return valores[static_cast<std::size_t>(campo)];
    }
    void definirCampo(CampoDeclaracao campo, const QString& valor) override
    {
        valores[static_cast<std::size_t>(campo)] = valor;
    }
    std::array<QString, 6> valores;
};

class LerParametrosTeste : public ::testing::Test {
protected:
    // Recreates the database with just the given company row each time, then reads into the
    // fixture's campos, which keep whatever the test put in them beforehand.
    Estado ler(const LinhaEmpresa& empresa, ColunaNula nula = ColunaNula::Falha)
    {
        BasePagamentos base;
        base.empresa = {empresa};
        servidor.criar("EMPA", base);
        auto bd = servidor.ligar("EMPA");
        const Estado lido = LerParametros(*bd, campos, nula);
        bd->Fechar();
        return lido;
    }

    ServidorPagamentos servidor;
    CamposTeste campos;
};

TEST_F(LerParametrosTeste, CamposVaziosRecebemOsValoresDaEmpresa)
{
    campos.valores[0] = "2024";
    campos.valores[1] = "/tmp/decl.txt";
    // NumContr is a numeric column: its digits, without a fraction.
    ASSERT_TRUE(ler({501234567, "0345", "123456789", "987654321"}).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"2024", "/tmp/decl.txt", "501234567", "0345",
                                                      "123456789", "987654321"}));
}

TEST_F(LerParametrosTeste, CampoComConteudoNuncaESubstituido)
{
    campos.valores[3] = "1111";
    campos.valores[4] = " ";  // a blank is content
    ASSERT_TRUE(ler({501234567, "0345", "123456789", "987654321"}).ok());
    EXPECT_EQ(campos.valores[2], "501234567");
    EXPECT_EQ(campos.valores[3], "1111");
    EXPECT_EQ(campos.valores[4], " ");
    EXPECT_EQ(campos.valores[5], "987654321");
}

TEST_F(LerParametrosTeste, SemRegistoDaEmpresaNadaMuda)
{
    campos.valores[2] = "500000000";
    LinhaEmpresa outra{501234567, "0345", "123456789", "987654321"};
    // With numreg 2 the read finds no record: it still succeeds, and even the empty fields stay
    // empty.
    outra.numreg = 2;
    ASSERT_TRUE(ler(outra).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"", "", "500000000", "", "", ""}));
}

TEST_F(LerParametrosTeste, ColunaNulaNumCampoVazioParaALeitura)
{
    // repfin is NULL while its field is empty, which stops the read under the default
    // ColunaNula::Falha.
    const Estado lido = ler({501234567, QVariant(), "123456789", "987654321"});
    ASSERT_FALSE(lido.ok());
    EXPECT_TRUE(contem(lido.falha().descricao, "repfin"));
    // What was filled before stays; what comes after is not reached.
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"", "", "501234567", "", "", ""}));
}

// Where a missing value is named (the batch), NULL is one as an empty text is.
TEST_F(LerParametrosTeste, ColunaNulaComoValorEmFalta)
{
    ASSERT_TRUE(ler({501234567, QVariant(), "123456789", "987654321"}, ColunaNula::EmFalta).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"", "", "501234567", "", "123456789", "987654321"}));
}

TEST_F(LerParametrosTeste, ColunaNulaNumCampoPreenchidoNaoImporta)
{
    campos.valores[3] = "0345";
    // Field 3 already holds a value, so its NULL column is no obstacle and the later fields are
    // still filled.
    ASSERT_TRUE(ler({501234567, QVariant(), "123456789", "987654321"}).ok());
    EXPECT_EQ(campos.valores[5], "987654321");
}

TEST_F(LerParametrosTeste, BaseSemTabelaEmpresaEUmaFalha)
{
    // A database whose only table is not the company table; the failure leaves every field
    // untouched.
    TabelaBase outra{"Outra", {{"numreg", "INT"}}, {{1}}, {}};
    ASSERT_TRUE(gravarBaseSqlite(servidor.pasta() + "/EMPA.db", {outra}).ok());
    auto bd = servidor.ligar("EMPA");
    ASSERT_TRUE(bd);
    EXPECT_FALSE(LerParametros(*bd, campos).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{}));
}

TEST(LimpaParametrosTeste, EsvaziaSoOsQuatroParametros)
{
    CamposTeste campos;
    campos.valores = {"2024", "/tmp/decl.txt", "501234567", " ", "123456789", "987654321"};
    // Year and file at indices 0 and 1 survive; the blank at index 3 is emptied along with the
    // other parameters.
    LimpaParametros(campos);
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"2024", "/tmp/decl.txt", "", "", "", ""}));
}

}  // namespace
}  // namespace m10::teste
