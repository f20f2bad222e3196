/*
 * Checks the tax-number check-digit rule, the four-digit tax office code, and the warning text
 * built from a declaration's fields and employee records. nifValido and repFinancasValida are
 * driven by tables of cases. verificarNifs takes the fields, the totals holding each employee's
 * number and NIF, and the date of writing, and returns an AvisosNif. Its texto() gives the full
 * message, breve() the short reason and recusaEstrita() the refusal under --estrito. nifsRepetidos
 * fills the repeated-number part of that object from the totals and a parallel list of database
 * names, one per added record.
 */
#include "declaration/verificacao/AnoPosterior.h"
#include "declaration/verificacao/AvisosNif.h"
#include "declaration/verificacao/NifValido.h"

#include <gtest/gtest.h>

using namespace m10;

namespace {

// The check digit comes from the first eight digits weighted 9 down to 2, summed and taken mod 11,
// and a remainder of 0 or 1 gives 0. For 12345678 the sum is 156, the remainder 2, so the digit is
// 11 − 2 = 9.
TEST(NifValido, TabelaDeCasos)
{
    struct Caso {
        const char* nif;
        bool valido;
        const char* porque;
    };
    const Caso casos[] = {
        // One of each kind the first digits tell apart.
        {"123456789", true, "pessoa singular (1)"},
        {"234567899", true, "pessoa singular (2)"},
        {"345678915", true, "pessoa singular (3)"},
        {"450000001", true, "não residente (45)"},
        {"509999999", true, "pessoa coletiva (5)"},
        {"600000001", true, "organismo público (6)"},
        {"700000003", true, "herança indivisa (7)"},
        {"800000005", true, "empresário em nome individual (8)"},
        {"900000007", true, "sociedade irregular (9)"},
        // Remainder 0 and remainder 1 both give the check digit 0.
        {"999999990", true, "resto 0"},
        {"111111110", true, "resto 0"},
        {"501234560", true, "resto 1"},
        {"200000080", true, "resto 1"},
        {"501234561", false, "resto 1 com 1 em vez de 0"},
        {"999999991", false, "resto 0 com 1 em vez de 0"},
        {"200000081", false, "resto 1: 11 - 1 seria 10, nunca um algarismo"},
        // Wrong check digit.
        {"123456788", false, "algarismo de controlo errado"},
        {"501234567", false, "algarismo de controlo errado"},
        {"222222222", false, "algarismo de controlo errado"},
        // Not nine digits.
        {"12345678", false, "8 algarismos"},
        {"1234567890", false, "10 algarismos"},
        {"1234567891", false, "10 algarismos, os primeiros 9 válidos"},
        {"", false, "vazio"},
        {"12345678A", false, "letra no lugar do controlo"},
        {"1234A6789", false, "letra no meio"},
        {"PT123456789", false, "prefixo de país"},
        {" 23456789", false, "espaço à esquerda"},
        {"12345678 ", false, "espaço à direita"},
        {"123-56789", false, "hífen"},
    };
    for (const Caso& caso : casos) {
        // Each case is run through both the QString and the Latin-1 overloads, so the two must
        // agree on every input.
        EXPECT_EQ(nifValido(QString::fromLatin1(caso.nif)), caso.valido) << caso.nif << ": " << caso.porque;
        EXPECT_EQ(nifValido(QLatin1StringView(caso.nif)), caso.valido) << caso.nif << " (bytes)";
    }
    // Digits of other scripts are not ASCII digits.
    EXPECT_FALSE(nifValido(QString::fromUtf8("١٢٣٤٥٦٧٨٩")));
    EXPECT_FALSE(nifValido(QString::fromUtf8("12345678９")));
    // 50123456 sums to 122, remainder 1, so the check digit is 0, not 11 − 1 = 10.
    EXPECT_EQ(digitoControloNif(u"50123456"), 0);
    EXPECT_EQ(digitoControloNif(u"12345678"), 9);
    // Seven digits give no check digit at all rather than a wrong one.
    EXPECT_EQ(digitoControloNif(u"1234567"), std::nullopt);
}

TEST(NifValido, RepFinancasTemQuatroAlgarismos)
{
    EXPECT_TRUE(repFinancasValida(u"1503"));
    EXPECT_TRUE(repFinancasValida(u"0345"));
    // Covers three and five digits, a space, a letter and empty: only exactly four ASCII digits
    // pass.
    for (const char16_t* codigo : {u"318", u"15034", u"15 3", u"15A3", u""}) {
        EXPECT_FALSE(repFinancasValida(codigo)) << QString::fromUtf16(codigo).toStdString();
    }
}

// Every value here is valid and the year 2024 is not after the date of writing used below, so any
// warning a test sees comes from what it changes.
CamposDeclaracao camposValidos()
{
    CamposDeclaracao campos;
    campos.ano = *Ano::deTexto(u"2024");
    campos.nif = QStringLiteral("509999999");
    campos.repFinancas = QStringLiteral("1503");
    campos.nifToc = QStringLiteral("123456789");
    campos.nifRepLegal = QStringLiteral("600000001");
    return campos;
}

// The date of writing of a declaration for 2024.
const QDate Gravacao(2025, 1, 31);

TEST(AvisosNif, NadaADizerQuandoTudoEValido)
{
    TotaisDeclaracao totais;
    totais.Reset();
    // 234567899 passes the check digit, so one valid employee still gives no warning.
    ASSERT_TRUE(totais.AdicionarFuncionario(QStringLiteral("7"), QStringLiteral("234567899")).ok());
    const AvisosNif avisos = verificarNifs(camposValidos(), totais, Gravacao);
    EXPECT_TRUE(avisos.vazio());
    EXPECT_EQ(avisos.texto(), QString());
}

TEST(AvisosNif, EmpresaPrimeiroDepoisFuncionariosComOSeuNumero)
{
    CamposDeclaracao campos = camposValidos();
    // 501234567 sums to 122 in its first eight digits, so its check digit should be 0, not 7.
    campos.nif = QStringLiteral("501234567");
    campos.nifRepLegal = QStringLiteral("98765432");
    campos.repFinancas = QStringLiteral("318");
    TotaisDeclaracao totais;
    totais.Reset();
    const std::pair<const char*, const char*> funcionarios[] = {
        {"17", "234567891"}, {"18", "234567899"}, {"A-3", "12345678X"}, {"17", "234567891"}};
    for (const auto& [numero, nif] : funcionarios) {
        ASSERT_TRUE(totais.AdicionarFuncionario(QString::fromLatin1(numero), QString::fromLatin1(nif)).ok());
    }
    const AvisosNif avisos = verificarNifs(campos, totais, Gravacao);
    EXPECT_EQ(avisos.texto(),
              "Atenção: estes NIF não são válidos:\n"
              "  501234567 (NIF da empresa)\n"
              "  98765432 (NIF do Representante Legal)\n"
              "  234567891 (funcionário 17)\n"
              "  12345678X (funcionário A-3)\n"
              "Atenção: o código da Repartição de Finanças (\"318\") não tem 4 algarismos.");
}

TEST(AvisosNif, DezNumerosDepoisQuantosMais)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= 13; ++i) {
        ASSERT_TRUE(totais.AdicionarFuncionario(QString::number(i), QString::number(100000000 + i)).ok());
    }
    // 100000002 and 100000010 are valid: eleven fail.
    const QStringList linhas = verificarNifs(camposValidos(), totais, Gravacao).texto().split(u'\n');
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas[0], "Atenção: estes NIF não são válidos:");
    EXPECT_EQ(linhas[1], "  100000001 (funcionário 1)");
    EXPECT_EQ(linhas[2], "  100000003 (funcionário 3)");
    EXPECT_EQ(linhas[9], "  100000011 (funcionário 11)");
    EXPECT_EQ(linhas[10], "  100000012 (funcionário 12)");
    EXPECT_EQ(linhas[11], "  e mais 1.");

    TotaisDeclaracao um;
    um.Reset();
    // An empty NIF is shown as "(vazio)", and a single invalid number switches the heading to the
    // singular.
    ASSERT_TRUE(um.AdicionarFuncionario(QStringLiteral("5"), QString()).ok());
    EXPECT_EQ(verificarNifs(camposValidos(), um, Gravacao).texto(),
              "Atenção: este NIF não é válido:\n  (vazio) (funcionário 5)");
}

// A tax number in several slots, in the order of its first, each slot with
// its employee number and database; past ten numbers, or ten records of one
// number, only how many more.
TEST(AvisosNif, NifEmMaisDeUmRegistoDezDeCadaVez)
{
    TotaisDeclaracao totais;
    totais.Reset();
    QStringList bases;
    const auto adicionar = [&](const QString& numero, const QString& nif, const QString& base) {
        ASSERT_TRUE(totais.AdicionarFuncionario(numero, nif).ok());
        bases.append(base);
    };
    // A NIF that occurs once is not a repetition, so the twelve repeated ones are 123456789 and
    // the eleven 2000000xx numbers.
    adicionar("1", "999999990", "EMPA");  // once: not named
    for (int i = 1; i <= 12; ++i) adicionar(QString::number(100 + i), "123456789", "EMPB");
    for (int i = 1; i <= 11; ++i) {
        const QString nif = QString::number(200000000 + i);
        adicionar(QStringLiteral("A%1").arg(i), nif, "EMPA");
        adicionar(QStringLiteral("B%1").arg(i), nif, "EMPC");
    }
    AvisosNif avisos;
    avisos.repetidos = nifsRepetidos(totais, bases);
    // The count is of repeated NIFs, not of records: 1 + 11 = 12, of which the text names ten and
    // then "e mais 2.".
    ASSERT_EQ(avisos.repetidos.size(), 12);
    // Repeated numbers alone are only a warning; --estrito does not refuse for them.
    EXPECT_FALSE(avisos.recusaEstrito());
    const QStringList linhas = avisos.texto().split(u'\n');
    ASSERT_EQ(linhas.size(), 12);
    EXPECT_EQ(linhas[0], "Atenção: estes NIF estão em mais de um registo J02:");
    QString doze = "  123456789: ";
    for (int i = 1; i <= 10; ++i)
        doze += QStringLiteral("funcionário %1 (base de dados EMPB), ").arg(100 + i);
    // 123456789 has twelve records, so its line names ten and ends "e mais 2" with no full stop;
    // the full stop closes only the count of NIFs.
    EXPECT_EQ(linhas[1], doze + "e mais 2");
    EXPECT_EQ(linhas[2],
              "  200000001: funcionário A1 (base de dados EMPA), funcionário B1 (base de dados EMPC)");
    EXPECT_EQ(linhas[10],
              "  200000009: funcionário A9 (base de dados EMPA), funcionário B9 (base de dados EMPC)");
    EXPECT_EQ(linhas[11], "  e mais 2.");
}

// The year against the date of writing: a warning in the same words as the
// file check's, and its own reason when --estrito refuses it.
TEST(AvisosNif, AnoPosteriorAoDaDataDeGravacao)
{
    const struct {
        QDate gravacao;
        bool aviso;
    } casos[] = {
        {QDate(2024, 1, 1), false},
        {QDate(2024, 12, 31), false},
        {QDate(2023, 12, 31), true},
        {QDate(2020, 6, 1), true},
        {QDate(), false},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.gravacao.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(!verificarNifs(camposValidos(), TotaisDeclaracao(), caso.gravacao).vazio(), caso.aviso);
    }

    // 2023-12-31 is the latest date that still warns for 2024, and the date is shown as
    // day/month/year.
    const AvisosNif so = verificarNifs(camposValidos(), TotaisDeclaracao(), QDate(2023, 12, 31));
    EXPECT_EQ(so.texto(), "Atenção: o ano declarado (2024) é posterior ao da data de gravação (31/12/2023).");
    EXPECT_EQ(so.breve(), TextoAnoPosterior);
    ASSERT_TRUE(recusaEstrita(so));
    EXPECT_TRUE(recusaEstrita(so)->descricao.endsWith(
        "\nCom --estrito, um ano posterior ao da data de gravação é um erro: nenhum ficheiro foi gravado."));

    // With a number that fails as well, the numbers come first and name the refusal.
    CamposDeclaracao campos = camposValidos();
    campos.nif = QStringLiteral("501234567");
    const AvisosNif ambos = verificarNifs(campos, TotaisDeclaracao(), QDate(2023, 12, 31));
    EXPECT_EQ(ambos.texto(),
              "Atenção: este NIF não é válido:\n  501234567 (NIF da empresa)\n"
              "Atenção: o ano declarado (2024) é posterior ao da data de gravação (31/12/2023).");
    // When the NIF fails as well, breve() gives the invalid-NIF reason, not the one for the year.
    EXPECT_EQ(ambos.breve(), TextoNifInvalido);
}

}  // namespace
