/*
 * Checks the text written for a declaration, both byte for byte against reference files and record
 * by record. conteudoDeclaracao turns company fields, employee totals and a date into records of
 * 172 characters, each ending in CR LF. EscreveTxt takes the date from a clock and hands those
 * bytes to a GravadorFicheiro. The helpers build TotaisDeclaracao employee by employee and read
 * records back by 1-based columns. The tests cover widths, character limits, refused inputs and
 * the Windows-1252 encoding.
 */
#include "declaration/ficheiro/EscritorDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "support/ImpressaoQt.h"
#include "support/RelogioFixo.h"

#include <QFile>
#include <QList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

using namespace m10;
using m10::teste::RelogioFixo;

namespace {

// Amounts are kept as text and parsed by euros when added, so a test can state exact decimals,
// sub-cent ones included. An amount left out is zero.
struct Funcionario {
    QString nif;
    const char* rendimentos = "0";
    const char* retencoes = "0";
    const char* contribuicoes = "0";
    const char* quotizacoes = "0";
};

// Parses through Moeda::deTexto. A text that does not parse is reported as a test failure rather
// than thrown.
Moeda euros(const char* texto)
{
    const Resultado<Moeda> valor = Moeda::deTexto(QString::fromLatin1(texto));
    if (!valor) {
        ADD_FAILURE() << "montante de teste inválido: " << texto;
        // A default Moeda lets the helper go on after a bad amount, so that one typo does not
        // abort the rest of the setup.
        return {};
    }
    return *valor;
}

// Employee numbers are not slot numbers: slot i is employee 100 + i.
QString numeroDoSlot(int slot)
{
    return QString::number(100 + slot);
}

// The slot comes from N() + 1, so the first employee added is number 101, the second 102, and so
// on. The ASSERTs inside return only from this helper, not from the calling test.
void acrescenta(TotaisDeclaracao& totais, const Funcionario& f)
{
    const Resultado<int> slot = totais.AdicionarFuncionario(numeroDoSlot(totais.N() + 1), f.nif);
    ASSERT_TRUE(slot.ok());
    const std::pair<Coluna, const char*> valores[] = {{Coluna::Rendimentos, f.rendimentos},
                                                      {Coluna::Retencoes, f.retencoes},
                                                      {Coluna::Contribuicoes, f.contribuicoes},
                                                      {Coluna::Quotizacoes, f.quotizacoes}};
    for (const auto& [coluna, texto] : valores) {
        // Each of the four columns is added even when it is "0", so every employee passes through
        // AdicionarValor four times.
        ASSERT_TRUE(totais.AdicionarValor(coluna, *slot, euros(texto)).ok()) << texto;
    }
}

TotaisDeclaracao totaisDe(const QList<Funcionario>& funcionarios)
{
    TotaisDeclaracao totais;
    // Reset comes before any employee is added, as in every test of the totals.
    totais.Reset();
    for (const Funcionario& f : funcionarios) acrescenta(totais, f);
    return totais;
}

// Builds n employees who share one NIF and have no amounts, for tests that only need a count or a
// NIF.
TotaisDeclaracao totaisComVazios(int n, const QString& nif = QStringLiteral("123456789"))
{
    TotaisDeclaracao totais;
    totais.Reset();
    // The result is discarded, so a refused employee would show only as a smaller N().
    for (int i = 1; i <= n; ++i) (void)totais.AdicionarFuncionario(numeroDoSlot(i), nif);
    return totais;
}

// The output path is left unset. Only the tests that write set it.
CamposDeclaracao camposEmpresa()
{
    CamposDeclaracao campos;
    campos.ano = *Ano::deTexto(u"2023");
    campos.nif = QStringLiteral("501234567");
    campos.repFinancas = QStringLiteral("1503");
    campos.nifToc = QStringLiteral("123456789");
    campos.nifRepLegal = QStringLiteral("987654321");
    return campos;
}

// Negative, sub-cent and all-zero amounts; totals that are negative and carry
// fractions of a cent.
TotaisDeclaracao tresFuncionarios()
{
    // The third employee takes every default, giving a J02 record of zeros.
    return totaisDe({
        {QStringLiteral("210987654"), "12345.67", "2345.60", "1358.02", "-5"},
        {QStringLiteral("223344556"), "980.1234", "0.005", "-0.0005", "2.5"},
        {QStringLiteral("234567890")},
    });
}

QByteArray golden(const char* nome)
{
    // M10_TESTS_DIR is a compile-time string literal, joined to the folder of reference files by
    // concatenation.
    QFile ficheiro(QStringLiteral(M10_TESTS_DIR "/declaration/golden/") + QLatin1String(nome));
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "falta o ficheiro de referência " << nome;
        return {};
    }
    return ficheiro.readAll();
}

// Splits the file into records without their CR LF. For example, "A\r\nB\r\n" splits into "A\r",
// "B\r" and "", and becomes "A" and "B".
QByteArrayList linhas(const QByteArray& conteudo)
{
    QByteArrayList resultado = conteudo.split('\n');
    // An empty last piece proves the content ends with a line break.
    EXPECT_TRUE(resultado.takeLast().isEmpty()) << "a última linha não termina em CR LF";
    for (QByteArray& linha : resultado) {
        EXPECT_TRUE(linha.endsWith('\r'));
        linha.chop(1);
    }
    return resultado;
}

// Columns counted from 1, as in the record tables.
QByteArray colunas(const QByteArray& linha, int primeira, int ultima)
{
    return linha.mid(primeira - 1, ultima - primeira + 1);
}

// A writer that never touches the disk. It records the call, and returns whatever resposta a test
// has set.
class GravadorEmMemoria final : public GravadorFicheiro {
public:
    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString&) override
    {
        // Returns an empty reservation, not a failure.
        return std::unique_ptr<ReservaFicheiro>();
    }
    Estado gravar(const QString& caminhoPedido, const QByteArray& conteudoPedido) override
    {
        // The call count lets a test prove that a refused declaration reached no writer at all.
        ++chamadas;
        caminho = caminhoPedido;
        conteudo = conteudoPedido;
        return resposta;
    }
    int chamadas = 0;
    QString caminho;
    QByteArray conteudo;
    Estado resposta;
};

// The default date is the one the reference files carry. On failure the helper records the
// description and returns empty bytes.
QByteArray conteudoOk(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                      QDate data = QDate(2024, 3, 7))
{
    const Resultado<QByteArray> conteudo = conteudoDeclaracao(campos, totais, data);
    EXPECT_TRUE(conteudo.ok()) << conteudo.falha().descricao.toStdString();
    return conteudo.ok() ? *conteudo : QByteArray();
}

// Returns the failure's text, so that tests on refused fields can compare messages directly.
QString falhaDe(const CamposDeclaracao& campos, const TotaisDeclaracao& totais)
{
    const Resultado<QByteArray> conteudo = conteudoDeclaracao(campos, totais, QDate(2024, 3, 7));
    EXPECT_FALSE(conteudo.ok());
    return conteudo.ok() ? QString() : conteudo.falha().descricao;
}

}  // namespace

// The whole file must match the reference byte for byte. Any change of width, padding or order
// shows here.
TEST(EscritorDeclaracao, TresFuncionariosIgualAoFicheiroDeReferencia)
{
    EXPECT_EQ(conteudoOk(camposEmpresa(), tresFuncionarios(), QDate(2024, 3, 7)),
              golden("tres_funcionarios.txt"));
}

TEST(EscritorDeclaracao, SemFuncionariosIgualAoFicheiroDeReferencia)
{
    // Short and long company fields: filled with spaces, cut at the width.
    CamposDeclaracao campos = camposEmpresa();
    campos.ano = *Ano::deTexto(u"2024");
    campos.nif = QStringLiteral("50123456");
    campos.repFinancas = QStringLiteral("318");
    campos.nifToc = QStringLiteral("1234567890");
    EXPECT_EQ(conteudoOk(campos, totaisComVazios(0), QDate(2025, 1, 9)), golden("sem_funcionarios.txt"));
}

TEST(EscritorDeclaracao, EscreveTxtGravaComADataDoRelogioNoCaminhoDoCampo)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    CamposDeclaracao campos = camposEmpresa();
    campos.ficheiro = pasta.filePath(QStringLiteral("m10.txt"));
    // The empty argument gives the writer no database files to consider.
    GravadorFicheiroAtomico gravador({});

    // The date comes only from RelogioFixo. The result must still equal the reference file dated
    // 2024-03-07.
    const Estado estado = EscreveTxt(campos, tresFuncionarios(), RelogioFixo(QDate(2024, 3, 7)), gravador);

    ASSERT_TRUE(estado.ok()) << estado.falha().descricao.toStdString();
    QFile ficheiro(campos.ficheiro);
    ASSERT_TRUE(ficheiro.open(QIODevice::ReadOnly));
    EXPECT_EQ(ficheiro.readAll(), golden("tres_funcionarios.txt"));
}

TEST(EscritorDeclaracao, EscreveTxtDevolveAFalhaDoGravador)
{
    GravadorEmMemoria gravador;
    gravador.resposta =
        Falha{Origem::Dados, QStringLiteral("Não foi possível gravar o ficheiro \"x\": sem espaço"), 13};
    CamposDeclaracao campos = camposEmpresa();
    campos.ficheiro = QStringLiteral("/algures/m10.txt");

    // The writer's failure must come back with its number and text unchanged. The writer must also
    // have been given the path from the fields.
    const Estado estado = EscreveTxt(campos, totaisComVazios(1), RelogioFixo(QDate(2024, 3, 7)), gravador);

    ASSERT_FALSE(estado.ok());
    EXPECT_EQ(estado.falha().numero, 13);
    EXPECT_EQ(estado.falha().descricao, gravador.resposta.falha().descricao);
    EXPECT_EQ(gravador.caminho, campos.ficheiro);
}

TEST(EscritorDeclaracao, MuitosFuncionariosTodosOsRegistosCom172CaracteresEContagensCertas)
{
    TotaisDeclaracao totais;
    totais.Reset();
    const int n = 1234;
    for (int i = 1; i <= n; ++i) {
        const Resultado<int> slot =
            totais.AdicionarFuncionario(numeroDoSlot(i), QString::number(100000000 + i));
        ASSERT_TRUE(slot.ok());
        ASSERT_TRUE(
            totais.AdicionarValor(Coluna::Rendimentos, *slot, Moeda::deDezMilesimas(i * 1234567LL)).ok());
        ASSERT_TRUE(totais.AdicionarValor(Coluna::Quotizacoes, *slot, Moeda::deDezMilesimas(-i * 7LL)).ok());
    }
    const QByteArray conteudo = conteudoOk(camposEmpresa(), totais);

    // 174 is 172 characters plus CR LF. Besides the n J02 records there are 9 others, so 1234
    // employees make 1243 records.
    EXPECT_EQ(conteudo.size(), 174 * (n + 9));
    const QByteArrayList registos = linhas(conteudo);
    ASSERT_EQ(registos.size(), n + 9);
    for (const QByteArray& registo : registos) EXPECT_EQ(registo.size(), 172) << registo.left(3).data();
    for (int i = 1; i <= n; ++i) {
        // Six records precede the J02 records, so employee i's record is at index 5 + i.
        const QByteArray& j02 = registos[5 + i];
        ASSERT_EQ(colunas(j02, 1, 3), "J02");
        // The sequence field counts slots: employee 101 is "0000001", not its employee number.
        EXPECT_EQ(colunas(j02, 4, 10), QByteArray::number(i).rightJustified(7, '0'));
        EXPECT_EQ(colunas(j02, 11, 19), QByteArray::number(100000000 + i));
    }
    // 0001234 is the employee count. The counts in the last two records are n + 5 = 1239 and n + 7
    // = 1241.
    EXPECT_EQ(colunas(registos[n + 6], 121, 127), "0001234");
    EXPECT_EQ(colunas(registos[n + 7], 1, 12), "006000001239");
    EXPECT_EQ(colunas(registos[n + 8], 1, 12), "999000001241");
}

TEST(EscritorDeclaracao, LimiteDeFuncionarios)
{
    const TotaisDeclaracao noLimite = totaisComVazios(MaximoFuncionariosDeclaracao);
    const QByteArray conteudo = conteudoOk(camposEmpresa(), noLimite);
    EXPECT_EQ(conteudo.size(), 174 * (MaximoFuncionariosDeclaracao + 9));
    // At the limit of 32760 the final count is 32767. Its 12 characters plus 160 spaces fill the
    // 172 columns.
    EXPECT_TRUE(conteudo.endsWith("999000032767" + QByteArray(160, ' ') + "\r\n"));
    // One more and the counts would not fit: the totals refuse it (see TotaisDeclaracao).
}

TEST(EscritorDeclaracao, NifDeFuncionarioQueNaoTemNoveCaracteresERecusado)
{
    const QString casos[] = {
        QStringLiteral("12345678"),
        QStringLiteral("1234567890"),
        QString(),
        QStringLiteral(" 12345678 "),
        QStringLiteral("1234567") + QString::fromUtf8("\xF0\x9F\x98\x80"),  // 9 UTF-16 units, 8 characters
        QString(1000000, u'1'),
    };
    for (const QString& nif : casos) {
        const TotaisDeclaracao totais =
            totaisDe({{QStringLiteral("111111111")}, {nif}, {QStringLiteral("222222222")}});
        GravadorEmMemoria gravador;
        const Estado estado = EscreveTxt(camposEmpresa(), totais, RelogioFixo(QDate(2024, 3, 7)), gravador);
        ASSERT_FALSE(estado.ok()) << nif.left(40).toStdString();
        // Named by the employee's number, not its slot; a runaway value by its first 40 characters.
        const QString mostrado = nif.size() > 40 ? nif.left(40) + u'…' : nif;
        EXPECT_EQ(estado.falha().descricao,
                  QStringLiteral("O NIF do funcionário 102 (\"%1\") não tem 9 caracteres.").arg(mostrado));
        // The check happens before any write is attempted.
        EXPECT_EQ(gravador.chamadas, 0);
    }
}

TEST(EscritorDeclaracao, MontanteMaisLargoQueOCampoERecusadoComONomeDoValorEDoRegisto)
{
    struct Caso {
        const char* nome;
        std::function<TotaisDeclaracao()> totais;
        QString descricao;
    };
    const Caso casos[] = {
        {"rendimentos negativos de 14 posições mais o sinal",
         [] {
             // In J02 an amount is written in cents without a decimal point. -100000000000 becomes
             // -10000000000000, which is 15 characters against 14 positions.
             return totaisDe({{QStringLiteral("111111111")}, {QStringLiteral("222222222"), "-100000000000"}});
         },
         QStringLiteral(
             "O valor de rendimentos do funcionário 102 (NIF 222222222), -100000000000.0000 €, não "
             "cabe nas 14 posições do registo J02.")},
        // The second employee cancels the first in the total, so J01 takes it.
        {"quotizações com fração que passam as 13 posições",
         [] {
             return totaisDe({{QStringLiteral("111111111"), "0", "0", "0", "99999999999.991"},
                              {QStringLiteral("222222222"), "0", "0", "0", "-99999999999.991"}});
         },
         QStringLiteral("O valor de quotizações do funcionário 101 (NIF 111111111), 99999999999.9910 €, não "
                        "cabe nas 13 posições do registo J02.")},
        // 14 digits fit the 15 positions of J99 but not the 13 of J01.
        {"total de retenções",
         [] {
             return totaisDe({{QStringLiteral("111111111"), "0", "99999999999.99"},
                              {QStringLiteral("222222222"), "0", "0.01"}});
         },
         QStringLiteral(
             "O total de retenções, 100000000000.0000 €, não cabe nas 13 posições do registo J01.")},
        // Each employee fits 13 positions; their sum needs 15.
        {"total de contribuições",
         [] {
             // Eleven times 99999999999.99 is 1099999999999.89. In cents that is 109999999999989,
             // 15 digits against J99's 14.
             QList<Funcionario> lista;
             for (int i = 0; i < 11; ++i)
                 lista.append({QStringLiteral("111111111"), "0", "0", "99999999999.99"});
             return totaisDe(lista);
         },
         QStringLiteral("O total de contribuições, 1099999999999.8900 €, não cabe nas 14 posições do registo "
                        "J99.")},
    };
    for (const Caso& caso : casos) {
        GravadorEmMemoria gravador;
        const Estado estado =
            EscreveTxt(camposEmpresa(), caso.totais(), RelogioFixo(QDate(2024, 3, 7)), gravador);
        ASSERT_FALSE(estado.ok()) << caso.nome;
        // Amounts in messages show four decimal places, the precision Moeda keeps.
        EXPECT_EQ(estado.falha().descricao, caso.descricao) << caso.nome;
        EXPECT_EQ(gravador.chamadas, 0) << caso.nome;
    }
}

TEST(EscritorDeclaracao, MontantesQueEnchemOCampoExatamenteSaoAceites)
{
    // Widest values each field takes: 14, 13, 13 and 13 characters in J02; the
    // totals land in J01 (13) and J99 (15, 15, 14, 14).
    const TotaisDeclaracao totais = totaisDe({{QStringLiteral("111111111"), "-99999999999.99",
                                               "-9999999999.99", "99999999999.99", "-9999999999.99"}});
    const QByteArrayList registos = linhas(conteudoOk(camposEmpresa(), totais));
    ASSERT_EQ(registos.size(), 10);
    const QByteArray& j02 = registos[6];
    EXPECT_EQ(colunas(j02, 40, 53), "-9999999999999");
    EXPECT_EQ(colunas(j02, 59, 71), "-999999999999");
    EXPECT_EQ(colunas(j02, 72, 84), "9999999999999");
    EXPECT_EQ(colunas(j02, 98, 110), "-999999999999");
    EXPECT_EQ(colunas(registos[5], 95, 107), "-999999999999");
    EXPECT_EQ(colunas(registos[5], 147, 159), "-999999999999");
    // J99 fields pad negative numbers with zeros to the left of the minus sign: "-999999999999" in
    // 15 positions becomes "00-999999999999".
    EXPECT_EQ(colunas(registos[7], 4, 18), "00-999999999999");
    EXPECT_EQ(colunas(registos[7], 49, 63), "0-9999999999999");
    EXPECT_EQ(colunas(registos[7], 79, 92), "09999999999999");
    EXPECT_EQ(colunas(registos[7], 107, 120), "0-999999999999");
}

TEST(EscritorDeclaracao, ValoresQueDesfariamOAlinhamentoSaoRecusados)
{
    struct Caso {
        const char* nome;
        std::function<void(CamposDeclaracao&)> altera;
        QString descricao;
    };
    const QString controlo = QStringLiteral(
        "contém caracteres de controlo (por exemplo, uma mudança de linha), "
        "que não podem ir para a declaração.");
    const Caso casos[] = {
        {"NIF com mudança de linha", [](CamposDeclaracao& c) { c.nif = QStringLiteral("5012\r\n345"); },
         QStringLiteral("O campo \"NIF\" ") + controlo},
        {"repartição com tabulação", [](CamposDeclaracao& c) { c.repFinancas = QStringLiteral("15\t3"); },
         QStringLiteral("O campo \"Rep.Finanças\" ") + controlo},
        {"NIF TOC com caráter de controlo C1",
         [](CamposDeclaracao& c) { c.nifToc = QStringLiteral("12345678") + QChar(0x85); },
         QStringLiteral("O campo \"NIF TOC\" ") + controlo},
        {"NIF do representante com mudança de linha",
         [](CamposDeclaracao& c) { c.nifRepLegal = QStringLiteral("98765432\n"); },
         QStringLiteral("O campo \"NIF Rep.Legal\" ") + controlo},
    };
    for (const Caso& caso : casos) {
        CamposDeclaracao campos = camposEmpresa();
        caso.altera(campos);
        EXPECT_EQ(falhaDe(campos, totaisComVazios(1)), caso.descricao) << caso.nome;
    }

    // Nine characters, yet one of them ends the line.
    EXPECT_EQ(
        falhaDe(camposEmpresa(), totaisComVazios(2, QStringLiteral("12345678\n"))),
        QStringLiteral("O NIF do funcionário 101 contém caracteres de controlo (por exemplo, uma mudança de "
                       "linha)."));
}

TEST(EscritorDeclaracao, ValoresDeForaVaoEmWindows1252UmBytePorCaracter)
{
    CamposDeclaracao campos = camposEmpresa();
    // "Açores Lda" is 10 characters, so the output keeps "Açores Ld". Counting UTF-8 bytes would
    // have cut earlier, because ç takes two bytes.
    campos.nif = QString::fromUtf8("Açores Lda");  // cut at 9 characters, not 9 bytes of UTF-8
    campos.repFinancas = QString::fromUtf8("Sé");
    campos.nifToc = QString::fromUtf8("€12345678");
    campos.nifRepLegal = QString::fromUtf8("12345678\xF0\x9F\x98\x80");  // a character beyond 16 bits
    const TotaisDeclaracao totais = totaisDe({{QString::fromUtf8("12345678ł")}});

    const QByteArrayList registos = linhas(conteudoOk(campos, totais));
    ASSERT_EQ(registos.size(), 10);
    for (const QByteArray& registo : registos) EXPECT_EQ(registo.size(), 172);
    // In Windows-1252, ç is the single byte E7 and é is E9.
    EXPECT_EQ(colunas(registos[1], 10, 18), "A\xE7ores Ld");
    EXPECT_EQ(colunas(registos[2], 4, 7), "S\xE9  ");
    // Characters outside Windows-1252, such as ł and the emoji, become one '?' each. The emoji is
    // one '?' although it takes two UTF-16 units, so every record stays 172 bytes.
    EXPECT_EQ(colunas(registos[2], 35, 43), "12345678?");
    EXPECT_EQ(colunas(registos[2], 44, 52),
              "\x80"
              "12345678");
    EXPECT_EQ(colunas(registos[5], 4, 12), "A\xE7ores Ld");
    EXPECT_EQ(colunas(registos[6], 11, 19), "12345678?");
    EXPECT_EQ(colunas(registos[6], 20, 39), QByteArray(20, '0'));
}

TEST(EscritorDeclaracao, DataDeEscritaComMesEDiaDeDoisAlgarismos)
{
    const QByteArray conteudo = conteudoOk(camposEmpresa(), totaisComVazios(0), QDate(2031, 11, 25));
    // The header carries the writing date as year, month and day, with the month and day padded to
    // two digits: 2031-11-25 appears as 20311125.
    EXPECT_TRUE(conteudo.startsWith("001ASCII1220311125 "));
    // An invalid QDate makes conteudoDeclaracao fail instead of writing an empty date.
    EXPECT_FALSE(conteudoDeclaracao(camposEmpresa(), totaisComVazios(0), QDate()).ok());
}
