/*
 * Checks TotaisDeclaracao, the per-employee, per-column accumulator the declaration writer reads.
 * Reset starts a run. AdicionarFuncionario hands out slots from 1 up to
 * MaximoFuncionariosDeclaracao, and AdicionarValor adds a Moeda to one column of one slot and to
 * that column's total. Slot 0 is a marker with an empty NIF and zero values. A refused addition,
 * whether it names a bad slot or would overflow, leaves every value and total as it was.
 */
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <limits>

using namespace m10;

namespace {

Moeda m(qint64 dezMilesimas)
{
    return Moeda::deDezMilesimas(dezMilesimas);
}

// Every total equals the sum of its column over all slots, and the five
// columns have the same bounds.
void verificaInvariantes(const TotaisDeclaracao& totais)
{
    // Each per-slot vector is N() + 1 long because it includes slot 0.
    const int n = totais.N();
    ASSERT_EQ(totais.Nifs().size(), n + 1);
    ASSERT_EQ(totais.numeros().size(), n + 1);
    EXPECT_TRUE(totais.Nifs()[0].isEmpty());
    for (const Coluna coluna : Colunas) {
        ASSERT_EQ(totais.valores(coluna).size(), n + 1);
        EXPECT_EQ(totais.valores(coluna)[0], Moeda());
        qint64 soma = 0;
        // The sum is taken in qint64 ten-thousandths, the same unit the totals keep.
        for (const Moeda valor : totais.valores(coluna)) soma += valor.dezMilesimas();
        EXPECT_EQ(totais.total(coluna).dezMilesimas(), soma);
    }
}

}  // namespace

TEST(TotaisDeclaracao, AcumulaPorFuncionarioEPorColunaSemMisturar)
{
    TotaisDeclaracao totais;
    totais.Reset();
    // Employee numbers are kept as free text, so "A-9" is accepted. The slot returned is the
    // position of the addition: 1, 2, 3.
    EXPECT_EQ(totais.AdicionarFuncionario(QStringLiteral("17"), QStringLiteral("111111111")).valor(), 1);
    EXPECT_EQ(totais.AdicionarFuncionario(QStringLiteral("3"), QStringLiteral(" 22222222 ")).valor(),
              2);  // kept as read
    EXPECT_EQ(totais.AdicionarFuncionario(QStringLiteral("A-9"), QStringLiteral("333333333")).valor(),
              3);  // no amounts

    ASSERT_TRUE(totais.AdicionarValor(Coluna::Rendimentos, 1, m(1000)).ok());
    // Both amounts land in slot 1, so Rendimentos there is 1000 - 1 = 999. With slot 2's 500 the
    // total is 1499.
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Rendimentos, 1, m(-1)).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Rendimentos, 2, m(500)).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Retencoes, 2, m(7)).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Contribuicoes, 1, m(11)).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Quotizacoes, 2, m(-30)).ok());

    EXPECT_EQ(totais.N(), 3);
    EXPECT_EQ(totais.Nifs()[2], QStringLiteral(" 22222222 "));
    EXPECT_EQ(totais.numeros(), (QVector<QString>{"", "17", "3", "A-9"}));
    EXPECT_EQ(totais.Rendimentos(), (QVector<Moeda>{m(0), m(999), m(500), m(0)}));
    EXPECT_EQ(totais.Retencoes(), (QVector<Moeda>{m(0), m(0), m(7), m(0)}));
    EXPECT_EQ(totais.Contribuicoes(), (QVector<Moeda>{m(0), m(11), m(0), m(0)}));
    EXPECT_EQ(totais.Quotizacoes(), (QVector<Moeda>{m(0), m(0), m(-30), m(0)}));
    EXPECT_EQ(totais.TotRendimentos(), m(1499));
    EXPECT_EQ(totais.TotRetencoes(), m(7));
    EXPECT_EQ(totais.TotContribuicoes(), m(11));
    EXPECT_EQ(totais.TotQuotizacoes(), m(-30));
    verificaInvariantes(totais);

    // Slot 0 and slots beyond N are not employees.
    EXPECT_FALSE(totais.AdicionarValor(Coluna::Rendimentos, 0, m(1)).ok());
    // Slot 4 is past N() == 3. It is refused, and the total stays at 1499.
    EXPECT_FALSE(totais.AdicionarValor(Coluna::Rendimentos, 4, m(1)).ok());
    EXPECT_EQ(totais.TotRendimentos(), m(1499));
}

TEST(TotaisDeclaracao, ResetVoltaAoMarcadorDoSlotZero)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 0; i < 3; ++i) {
        const int slot =
            totais.AdicionarFuncionario(QStringLiteral("1"), QStringLiteral("123456789")).valor();
        for (const Coluna coluna : Colunas)
            ASSERT_TRUE(totais.AdicionarValor(coluna, slot, m(slot * 10)).ok());
    }
    // A second Reset after use must undo everything: N() returns to 0 and all five totals return
    // to zero.
    totais.Reset();

    EXPECT_EQ(totais.N(), 0);
    for (const Coluna coluna : Colunas) EXPECT_EQ(totais.total(coluna), Moeda());
    verificaInvariantes(totais);
    // A new run numbers its employees from 1 again.
    EXPECT_EQ(totais.AdicionarFuncionario(QStringLiteral("8"), QStringLiteral("987654321")).valor(), 1);
    EXPECT_EQ(totais.Nifs()[1], QStringLiteral("987654321"));
    EXPECT_EQ(totais.numeros(), (QVector<QString>{"", "8"}));
}

TEST(TotaisDeclaracao, NaoPassaDosFuncionariosQueADeclaracaoComporta)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= MaximoFuncionariosDeclaracao; ++i) {
        // An empty NIF is accepted here. The NIF is checked only when the file is written.
        ASSERT_EQ(totais.AdicionarFuncionario(QString::number(i), QString()).valor(), i);
    }
    const Resultado<int> excesso =
        totais.AdicionarFuncionario(QStringLiteral("x"), QStringLiteral("123456789"));
    ASSERT_FALSE(excesso.ok());
    // The same text whatever the count: 32,761 or 40,000 employees alike.
    EXPECT_EQ(excesso.falha().descricao,
              QStringLiteral("A declaração não pode ter mais de 32760 funcionários."));
    EXPECT_EQ(excesso.falha().descricao, falhaDemasiadosFuncionarios().descricao);
    // The refused 32761st employee leaves N() at the limit.
    EXPECT_EQ(totais.N(), 32760);
    verificaInvariantes(totais);
}

TEST(TotaisDeclaracao, SomaForaDoIntervaloFalhaSemAlterarNada)
{
    constexpr qint64 Maximo = std::numeric_limits<qint64>::max();
    TotaisDeclaracao totais;
    totais.Reset();
    (void)totais.AdicionarFuncionario(QStringLiteral("1"), QStringLiteral("111111111"));
    (void)totais.AdicionarFuncionario(QStringLiteral("2"), QStringLiteral("222222222"));
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Retencoes, 1, m(Maximo - 10)).ok());

    // The slot itself would overflow.
    const Estado noSlot = totais.AdicionarValor(Coluna::Retencoes, 1, m(11));
    EXPECT_FALSE(noSlot.ok());
    EXPECT_FALSE(noSlot.falha().descricao.isEmpty());
    // The slot is fine, the total would overflow.
    const Estado noTotal = totais.AdicionarValor(Coluna::Retencoes, 2, m(11));
    EXPECT_FALSE(noTotal.ok());
    EXPECT_FALSE(noTotal.falha().descricao.isEmpty());

    EXPECT_EQ(totais.Retencoes(), (QVector<Moeda>{m(0), m(Maximo - 10), m(0)}));
    EXPECT_EQ(totais.TotRetencoes(), m(Maximo - 10));
    // What fits still adds.
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Retencoes, 2, m(10)).ok());
    EXPECT_EQ(totais.TotRetencoes(), m(Maximo));
    verificaInvariantes(totais);
}
