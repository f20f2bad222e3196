/*
 * Checks LerMovimentos against generated payment databases. It runs one query that lists each
 * employee with movements in the year, joined to their FUNC1 tax number, and then one query per
 * employee for that year's MOV rows. Each amount is added to the TotaisDeclaracao column its code
 * belongs to. ServidorPagamentos builds and opens each database, and FonteRegistada sits between
 * it and LerMovimentos so the exact SQL sent can be compared. The fixture's totals persist across
 * reads within a test, so slots added beforehand show what a failing or empty read leaves
 * untouched.
 */
#include "declaration/TextoMontante.h"
#include "declaration/execucao/LerMovimentos.h"
#include "support/Assercoes.h"
#include "support/ServidorPagamentos.h"

#include <QMap>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// Dereferences the parsed value without a check, so every literal passed here must be a valid
// amount.
Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

// The four column amounts of one slot, compared together through the defaulted equality so a
// failed expectation shows all four at once.
struct Valores {
    Moeda rendimentos, retencoes, contribuicoes, quotizacoes;
    bool operator==(const Valores&) const = default;
};

// Lets googletest print a Valores on failure, each amount written with EstiloMontante::Exato.
void PrintTo(const Valores& v, std::ostream* os)
{
    const auto texto = [](Moeda m) { return textoMontante(m, EstiloMontante::Exato).toStdString(); };
    *os << "{" << texto(v.rendimentos) << ", " << texto(v.retencoes) << ", " << texto(v.contribuicoes) << ", "
        << texto(v.quotizacoes) << "}";
}

// Passes every query to a real connection and keeps its text.
class FonteRegistada final : public FonteDados {
public:
    explicit FonteRegistada(std::unique_ptr<FonteDados> real) : real_(std::move(real)) {}
    Resultado<LinhasConsulta> Consultar(const QString& sql) override
    {
        // Recorded before forwarding, so a query that fails still appears in the list.
        consultas.append(sql);
        return real_->Consultar(sql);
    }
    void Fechar() override
    {
        // Counts each close and forwards it to the real connection.
        ++fechos;
        real_->Fechar();
    }

    QStringList consultas;
    int fechos = 0;

private:
    std::unique_ptr<FonteDados> real_;
};

// Reads one slot across the four column vectors; slots are numbered from 1, as the Nifs() entry at
// index 0 is empty in these tests.
Valores valoresDoSlot(const TotaisDeclaracao& t, int slot)
{
    return {t.Rendimentos()[slot], t.Retencoes()[slot], t.Contribuicoes()[slot], t.Quotizacoes()[slot]};
}

class LerMovimentosTeste : public ::testing::Test {
protected:
    // Wraps a fresh connection to the named database so its queries are captured, reads the given
    // year into the fixture's totals, and closes before returning the Estado, whether the read
    // succeeded or not.
    Estado ler(const QString& nome, const QString& ano, QStringList* consultas = nullptr)
    {
        FonteRegistada bd(servidor.ligar(nome));
        Estado lido = LerMovimentos(bd, *Ano::deTexto(ano), totais);
        // Callers that do not need the queries pass null.
        if (consultas) *consultas = bd.consultas;
        bd.Fechar();
        return lido;
    }

    ServidorPagamentos servidor;
    TotaisDeclaracao totais;
};

TEST_F(LerMovimentosTeste, SomaCadaCodigoNaSuaColunaSoNoAnoPedido)
{
    BasePagamentos base;
    base.func1 = {{"1", "100000001"}, {"2", "100000002"}, {"3", "100000003"},
                  {"4", "100000004"}, {"5", "100000005"}, {"7", "100000007"}};
    base.mov = {
        // quotas less a refund
        {2024, "1", "070", "10.00"},
        {2024, "1", "073", "2.50"},
        // one of each kind and a code that counts nowhere
        {2024, "2", "001", "1000.00"},
        {2024, "2", "500", "50.00"},
        {2024, "2", "053", "150.00"},
        {2024, "2", "054", "110.00"},
        {2024, "2", "071", "5.00"},
        {2024, "2", "099", "20.00"},
        {2023, "2", "001", "999.00"},
        {2023, "2", "053", "99.00"},
        {2025, "2", "054", "77.00"},
        // codes compared as exact text
        {2024, "3", "1", "100.00"},
        {2024, "3", "001 ", "200.00"},
        {2024, "3", " 53", "300.00"},
        // a negative refund raises the quotas
        {2024, "4", "070", "1.00"},
        {2024, "4", "073", "-3.00"},
        // the other income codes; a row without code, and a NULL amount on a
        // code that does not count, are never read
        {2024, "5", "017", "0.0001"},
        {2024, "5", "018", "1.9999"},
        {2024, "5", "005", "10"},
        {2024, "5", "006", "-5.00"},
        {2024, "5", QVariant(), "7.00"},
        {2024, "5", "099", QVariant()},
        // no FUNC1 row: ignored altogether
        {2024, "6", "001", "500.00"},
        // only other years: no slot
        {2023, "7", "001", "800.00"},
    };
    servidor.criar("EMPA", base);

    QStringList consultas;
    const Estado lido = ler("EMPA", "2024", &consultas);
    ASSERT_TRUE(lido.ok()) << descricaoFalha(lido).toStdString();

    // Six is the list query plus employees 1 to 5; employee 6 has no FUNC1 row and 7 has only 2023
    // rows, so neither is listed.
    EXPECT_EQ(consultas.size(), 6) << "one list query and one per employee";
    ASSERT_EQ(totais.N(), 5);
    // Slots follow the list query's order by employee number after the empty first entry, so
    // employee 1 lands in slot 1.
    EXPECT_EQ(totais.Nifs(),
              (QVector<QString>{"", "100000001", "100000002", "100000003", "100000004", "100000005"}));
    // 070 adds 10.00 and the refund 073 subtracts 2.50, giving 7.50 of quotas.
    EXPECT_EQ(valoresDoSlot(totais, 1), (Valores{{}, {}, {}, euros("7.50")}));
    // 001 with 1000 plus 500 with 50 make 1050 of income; 053 goes to withholding, 054 to
    // contributions and 071 to quotas, while 099 and the 2023 and 2025 rows add nothing.
    EXPECT_EQ(valoresDoSlot(totais, 2), (Valores{euros("1050"), euros("150"), euros("110"), euros("5")}));
    // "1", "001 " and " 53" match no code, yet the employee still gets a slot because it has 2024
    // rows.
    EXPECT_EQ(valoresDoSlot(totais, 3), Valores{});
    // 070 with 1.00 minus a 073 of -3.00 gives 4.
    EXPECT_EQ(valoresDoSlot(totais, 4), (Valores{{}, {}, {}, euros("4")}));
    // 0.0001 + 1.9999 + 10 - 5 from codes 017, 018, 005 and 006 is exactly 7.
    EXPECT_EQ(valoresDoSlot(totais, 5), (Valores{euros("7"), {}, {}, {}}));
    // 1050 + 7 of income; the quota total below is 7.50 + 5 + 4.
    EXPECT_EQ(totais.TotRendimentos(), euros("1057"));
    EXPECT_EQ(totais.TotRetencoes(), euros("150"));
    EXPECT_EQ(totais.TotContribuicoes(), euros("110"));
    EXPECT_EQ(totais.TotQuotizacoes(), euros("16.50"));
}

TEST_F(LerMovimentosTeste, TextosDasConsultas)
{
    servidor.criar("EMPA", umFuncionario("17", "123456789", {{2010, "001", "1.00"}}));

    QStringList consultas;
    ASSERT_TRUE(ler("EMPA", "2010", &consultas).ok());
    // The year goes into the SQL as a literal and the employee number as a quoted text; the
    // doubled and trailing spaces are part of the expected text.
    EXPECT_EQ(consultas,
              (QStringList{
                  "Select MOV.NFunc,FUNC1.NFISCAL from MOV INNER Join FUNC1 on FUNC1.NFUNC=MOV.NFUNC "
                  "where Ano=2010 group by MOV.NFunc,Func1.NFiscal order by MOV.NFunc,Func1.NFiscal",
                  "Select *  from MOV where Ano=2010  and NFunc ='17' ",
              }));
}

TEST_F(LerMovimentosTeste, AspaNoNumeroDoFuncionarioEDuplicada)
{
    servidor.criar("EMPA", umFuncionario("O'17", "123456789", {{2024, "001", "12.34"}}));

    QStringList consultas;
    const Estado lido = ler("EMPA", "2024", &consultas);
    ASSERT_TRUE(lido.ok()) << descricaoFalha(lido).toStdString();
    // The quote inside the employee number is doubled in the SQL literal, while the slot keeps the
    // number as it was.
    EXPECT_EQ(consultas.value(1), "Select *  from MOV where Ano=2024  and NFunc ='O''17' ");
    ASSERT_EQ(totais.N(), 1);
    EXPECT_EQ(totais.numeros()[1], "O'17");  // what messages name it by
    EXPECT_EQ(totais.TotRendimentos(), euros("12.34"));
}

TEST_F(LerMovimentosTeste, AnoSemMovimentosDeixaOsTotaisComoEstavam)
{
    ASSERT_TRUE(totais.AdicionarFuncionario("5", "999999990").ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Retencoes, 1, euros("3")).ok());
    servidor.criar("EMPA", umFuncionario("17", "123456789", {{2023, "053", "1.00"}}));

    // The database has only 2023 rows, so for 2024 nothing is listed and the slot added before,
    // with its 3 of withholding, stays as it was.
    ASSERT_TRUE(ler("EMPA", "2024").ok());
    EXPECT_EQ(totais.N(), 1);
    EXPECT_EQ(totais.TotRetencoes(), euros("3"));
}

TEST_F(LerMovimentosTeste, FuncionarioRepetidoNaFichaComOMesmoNifContaUmaVez)
{
    BasePagamentos base = umFuncionario("17", "123456789", {{2024, "001", "100.00"}, {2024, "001", "20.00"}});
    // A second FUNC1 row with the same number and NIF; the list query's group by merges it, so the
    // employee gets one slot and 100 + 20 = 120 is counted once.
    base.func1.append(LinhaFunc1{"17", "123456789"});
    servidor.criar("EMPA", base);

    ASSERT_TRUE(ler("EMPA", "2024").ok());
    ASSERT_EQ(totais.N(), 1);
    EXPECT_EQ(totais.TotRendimentos(), euros("120"));
}

TEST_F(LerMovimentosTeste, FuncionarioComDoisNifsParaABaseAntesDeSomarSeja)
{
    ASSERT_TRUE(totais.AdicionarFuncionario("5", "999999990").ok());  // from a database read earlier
    BasePagamentos base;
    base.func1 = {{"1", "100000001"}, {"8", "100000008"}, {"8", "200000008"}};
    base.mov = {{2024, "1", "001", "10.00"}, {2024, "8", "001", "500.00"}};
    servidor.criar("EMPA", base);

    // Employee 8 is listed twice, once per NIF. The read fails naming both, and employee 1, listed
    // before it, is not added either, so the list is checked before any slot is added.
    const Estado lido = ler("EMPA", "2024");
    ASSERT_FALSE(lido.ok());
    EXPECT_TRUE(contem(descricaoFalha(lido), "funcionário 8 "));
    EXPECT_TRUE(contem(descricaoFalha(lido), "100000008, 200000008"));
    EXPECT_EQ(totais.N(), 1) << "nothing of this database is added";
    EXPECT_EQ(totais.TotRendimentos(), Moeda());
}

TEST_F(LerMovimentosTeste, ValoresQueImpedemALeitura)
{
    struct Caso {
        const char* nome;
        QVariant nif;
        QVariant cdalt;
        QVariant valbrut;
        const char* mencionado;  // besides the employee number; empty when the reading succeeds
    };
    // The three NIF cases and the three amount cases on counting codes fail. The last two succeed
    // because amounts on codes that count nowhere are not checked.
    const Caso casos[] = {
        {"NIF nulo", QVariant(), "001", "1.00", "NFISCAL"},
        {"NIF de 8 caracteres", "12345678", "001", "1.00", "12345678"},
        {"NIF de 10 caracteres", "1234567890", "099", "1.00", "1234567890"},
        {"montante nulo num código que conta", "123456789", "053", QVariant(), "053"},
        {"montante não numérico", "123456789", "001", "abc", "abc"},
        {"montante vazio num reembolso", "123456789", "073", "", "073"},
        {"montante nulo num código que não conta", "123456789", "099", QVariant(), ""},
        {"montante não numérico num código que não conta", "123456789", "1", "abc", ""},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Reset between cases because each case recreates the same database name and reads into
        // the same totals.
        totais.Reset();
        servidor.criar("EMPA", umFuncionario("17", caso.nif, {{2024, caso.cdalt, caso.valbrut}}));
        const Estado lido = ler("EMPA", "2024");
        // An empty mencionado marks a case that must read without failure.
        if (*caso.mencionado == '\0') {
            EXPECT_TRUE(lido.ok()) << descricaoFalha(lido).toStdString();
            continue;
        }
        ASSERT_FALSE(lido.ok());
        // Matched without its first letter, so the text is found whether the message capitalises
        // the word or not.
        EXPECT_TRUE(contem(descricaoFalha(lido), "uncionário 17"));
        EXPECT_TRUE(contem(descricaoFalha(lido), caso.mencionado));
    }

    // A runaway tax number is quoted by its first 40 characters only.
    totais.Reset();
    // The whole message is compared, so its wording is fixed: employee, year, the quoted
    // 40-character prefix and the nine-character rule.
    servidor.criar("EMPA", umFuncionario("17", QString(1000000, u'1'), {{2024, "001", "1.00"}}));
    const Estado longo = ler("EMPA", "2024");
    EXPECT_EQ(descricaoFalha(longo), "Funcionário 17, ano 2024: o NIF \"" + QString(40, u'1') +
                                         QStringLiteral("…\" não tem 9 caracteres."));
}

TEST_F(LerMovimentosTeste, CodigoNumericoComparaOSeuTexto)
{
    BasePagamentos base = umFuncionario(
        "17", "123456789",
        {{2024, 1, "100.00"}, {2024, "001", "200.00"}, {2024, 500, "50.00"}, {2024, 53, "10.00"}});
    // CDALT is declared INT, so codes are compared by the text of the number. 500 matches, while 1
    // and 53 do not, and the expected 50 shows that the 200.00 row does not count as 001 either.
    base.tipos = {{"MOV.CDALT", "INT"}};
    servidor.criar("EMPA", base);

    ASSERT_TRUE(ler("EMPA", "2024").ok());
    // 1 and 53 have no leading zeros, so only 500 still names an income code.
    EXPECT_EQ(totais.TotRendimentos(), euros("50"));
    EXPECT_EQ(totais.TotRetencoes(), Moeda());
}

TEST_F(LerMovimentosTeste, NaoPassaDoUltimoSlot)
{
    // Fills every slot before the read, so the next employee has none left.
    for (int i = 0; i < MaximoFuncionariosDeclaracao; ++i)
        ASSERT_TRUE(totais.AdicionarFuncionario("1", "123456789").ok());
    servidor.criar("EMPA", umFuncionario("17", "123456789", {{2024, "001", "1.00"}}));

    const Estado lido = ler("EMPA", "2024");
    ASSERT_FALSE(lido.ok());
    EXPECT_TRUE(contem(descricaoFalha(lido), "17"));
    // The failing read adds nothing past the limit.
    EXPECT_EQ(totais.N(), MaximoFuncionariosDeclaracao);
}

TEST_F(LerMovimentosTeste, ProgressoPorFuncionarioENaoPorMovimento)
{
    BasePagamentos base;
    base.func1 = {{"1", "100000001"}, {"2", "100000002"}, {"3", "100000003"}};
    for (const char* n : {"1", "2", "3"}) {
        // Twelve monthly rows for each of three employees give 36 movements.
        for (int mes = 1; mes <= 12; ++mes) base.mov.append({2024, n, "001", "1.00", mes});
    }
    servidor.criar("EMPA", base);

    QList<std::pair<int, int>> avisos;
    auto bd = servidor.ligar("EMPA");
    // The callback receives (done, total) employees, first with 0 and then once after each
    // employee, so four calls rather than one per movement.
    ASSERT_TRUE(LerMovimentos(*bd, *Ano::deTexto(u"2024"), totais, [&](int j, int m) {
                    avisos.append({j, m});
                }).ok());
    bd->Fechar();
    EXPECT_EQ(avisos, (QList<std::pair<int, int>>{{0, 3}, {1, 3}, {2, 3}, {3, 3}}));
    // 3 employees × 12 months × 1.00 = 36.
    EXPECT_EQ(totais.TotRendimentos(), euros("36"));
}

}  // namespace
}  // namespace m10::teste
