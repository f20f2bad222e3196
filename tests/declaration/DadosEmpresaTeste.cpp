/*
 * Tests how a company's payroll database is read. VerificaBD decides whether a database is
 * accepted from its ParamApl record. LerParametros copies the Empresa record into the window's
 * empty parameter fields, LimpaParametros empties those fields again, and ValorBd::emTextoInteiro
 * turns stored values into digit text. Each database is described by a BasePagamentos and built by
 * ServidorPagamentos, or written directly with GravarBaseSqlite. It is then opened with ligar and
 * closed with Fechar before the next case.
 */
#include "declaration/LeituraEmpresa.h"
#include "declaration/ServidorPagamentos.h"
#include "declaration/ValorBd.h"
#include "sample/BaseSqlite.h"

#include <gtest/gtest.h>

#include <array>

namespace m10::teste {
namespace {

TEST(VerificaBDTeste, SoOCodigoDaAplicacaoComecadoPor1QORAceitaABase)
{
    struct Caso {
        const char* nome;
        std::optional<QList<LinhaParamApl>> paramApl;
        bool esperado;
    };
    // Acceptance needs the row with numreg 1 and a code beginning with the four characters 1QOR in
    // any case. A leading space, three letters, a null value, no rows, only another numreg, or no
    // table at all are each refused.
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
        ServidorPagamentos servidor;
        BasePagamentos base;
        base.paramApl = caso.paramApl;
        servidor.criar("EMPA", base);
        auto bd = servidor.ligar("EMPA");
        // ok starts true, so each refused case shows that VerificaBD itself set it to false.
        bool ok = true;
        const Estado verificada = VerificaBD(*bd, ok);
        // A refusal is not a reading failure: even without the table the returned Estado stays ok,
        // and only ok carries the answer.
        EXPECT_TRUE(verificada.ok()) << DescricaoFalha(verificada).toStdString();
        EXPECT_EQ(ok, caso.esperado);
        bd->Fechar();
    }
}

TEST(VerificaBDTeste, BaseSemColunaAplicNaoEAceite)
{
    ServidorPagamentos servidor;
    // The code is stored under a column named Codigo. The test expects this base to be refused,
    // although the reading still succeeds.
    TabelaBase paramApl{"ParamApl", {{"numreg", "INT"}, {"Codigo", "NVARCHAR(20)"}}, {{1, "1QOR"}}, {}};
    ASSERT_TRUE(GravarBaseSqlite(servidor.pasta() + "/EMPA.db", {paramApl}).ok());
    auto bd = servidor.ligar("EMPA");
    bool ok = true;
    const Estado verificada = VerificaBD(*bd, ok);
    EXPECT_TRUE(verificada.ok()) << DescricaoFalha(verificada).toStdString();
    EXPECT_FALSE(ok);
}

// The window's parameter fields, indexes 0 to 5.
class CamposTeste final : public CamposParametros {
public:
    // Indexes must stay within 0 to 5; fields 0 and 1 hold the year and the file, and 2 to 5 hold
    // the company's values.
    QString valorCampo(int indice) const override { return valores[indice]; }
    void definirCampo(int indice, const QString& valor) override { valores[indice] = valor; }
    std::array<QString, 6> valores;
};

class LerParametrosTeste : public ::testing::Test {
protected:
    // Each call recreates EMPA with exactly one Empresa row, reads it into campos and closes the
    // connection.
    Estado ler(const LinhaEmpresa& empresa)
    {
        BasePagamentos base;
        base.empresa = {empresa};
        servidor.criar("EMPA", base);
        auto bd = servidor.ligar("EMPA");
        const Estado lido = LerParametros(*bd, campos);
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
    // Only empty fields are filled: 2 and 5 receive the record's values, while 3 and 4 keep
    // theirs.
    EXPECT_EQ(campos.valores[2], "501234567");
    EXPECT_EQ(campos.valores[3], "1111");
    EXPECT_EQ(campos.valores[4], " ");
    EXPECT_EQ(campos.valores[5], "987654321");
}

TEST_F(LerParametrosTeste, SemRegistoDaEmpresaNadaMuda)
{
    campos.valores[2] = "500000000";
    LinhaEmpresa outra{501234567, "0345", "123456789", "987654321"};
    // A row with numreg 2 is not read as the company's record, so every field keeps its value and
    // the reading still succeeds.
    outra.numreg = 2;
    ASSERT_TRUE(ler(outra).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"", "", "500000000", "", "", ""}));
}

TEST_F(LerParametrosTeste, ColunaNulaNumCampoVazioParaALeitura)
{
    // Fields are filled in order from 2 to 5. A null repfin meeting the empty field 3 stops the
    // reading with a failure that names the column.
    const Estado lido = ler({501234567, QVariant(), "123456789", "987654321"});
    ASSERT_FALSE(lido.ok());
    EXPECT_TRUE(Contem(lido.falha().descricao, "repfin"));
    // What was filled before stays; what comes after is not reached.
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"", "", "501234567", "", "", ""}));
}

TEST_F(LerParametrosTeste, ColunaNulaNumCampoPreenchidoNaoImporta)
{
    // Field 3 already has content, so its null column is not looked at and the reading goes on to
    // field 5.
    campos.valores[3] = "0345";
    ASSERT_TRUE(ler({501234567, QVariant(), "123456789", "987654321"}).ok());
    EXPECT_EQ(campos.valores[5], "987654321");
}

TEST_F(LerParametrosTeste, BaseSemTabelaEmpresaEUmaFalha)
{
    TabelaBase outra{"Outra", {{"numreg", "INT"}}, {{1}}, {}};
    ASSERT_TRUE(GravarBaseSqlite(servidor.pasta() + "/EMPA.db", {outra}).ok());
    auto bd = servidor.ligar("EMPA");
    ASSERT_TRUE(bd);
    // Without an Empresa table the reading fails before any field is written.
    EXPECT_FALSE(LerParametros(*bd, campos).ok());
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{}));
}

TEST(LimpaParametrosTeste, EsvaziaSoOsQuatroParametros)
{
    CamposTeste campos;
    campos.valores = {"2024", "/tmp/decl.txt", "501234567", " ", "123456789", "987654321"};
    // Only fields 2 to 5 are emptied, the blank one included; the year and the file are kept.
    LimpaParametros(campos);
    EXPECT_EQ(campos.valores, (std::array<QString, 6>{"2024", "/tmp/decl.txt", "", "", "", ""}));
}

TEST(TextoNumeroInteiroTeste, NumerosComoOsSeusAlgarismos)
{
    // Whole numbers lose their fraction, whether integer, real or decimal; for example
    // "501234567.0000" and "501234567." both give "501234567". A real with a fraction prints as
    // "12.5", a decimal keeps "12.50", text comes back exactly as stored, and null gives "".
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
}  // namespace m10::teste
