// The file check against what the writer produces, and against single
// corruptions of a reference declaration.

#include "declaration/ficheiro/EscritorDeclaracao.h"
#include "declaration/verificacao/NifValido.h"
#include "declaration/verificacao/VerificacaoDeclaracao.h"
#include "support/ImpressaoQt.h"

#include <QFile>
#include <QRandomGenerator>

#include <gtest/gtest.h>

#include <functional>

using namespace m10;

namespace {

// Reads the whole file at once. If it cannot be opened, it records a non-fatal test failure and
// returns an empty array, so the test goes on and the check sees an empty file.
QByteArray ficheiro(const QString& caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "falta " << caminho.toStdString();
        return {};
    }
    return f.readAll();
}

QByteArray tresFuncionarios()
{
    return ficheiro(QStringLiteral(M10_TESTS_DIR "/declaration/golden/tres_funcionarios.txt"));
}

// Turns each problem into "linha N: [aviso: ]texto" plus a newline. Tests can then compare a whole
// result as one string and print it when an expectation fails.
QString listagem(const VerificacaoDeclaracao& v)
{
    QString texto;
    for (const ProblemaDeclaracao& p : v.problemas) {
        // The two-string arg fills %2 and %3 in one pass, so a percent sign inside the problem
        // text is not taken for a placeholder.
        texto += QStringLiteral("linha %1: %2%3\n").arg(p.linha).arg(p.aviso ? "aviso: " : "", p.texto);
    }
    return texto;
}

// Only for amount literals the test knows to be valid: the parsed result is dereferenced directly.
Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

// Lines of a declaration, each with its CR LF, so that they can be removed,
// repeated or altered one at a time.
QByteArrayList linhasDe(const QByteArray& conteudo)
{
    QByteArrayList linhas;
    for (qsizetype i = 0; i < conteudo.size();) {
        // Expects every line, the last one included, to end in LF, as the reference does. The 12
        // records of the reference give 12 entries of 174 bytes each.
        const qsizetype fim = conteudo.indexOf('\n', i);
        linhas.append(conteudo.mid(i, fim - i + 1));
        i = fim + 1;
    }
    return linhas;
}

// The unaltered reference must give no error at all: only its five check-digit warnings, three
// employees and complete totals.
TEST(VerificacaoDeclaracao, ReferenciaDoEscritorSoTemAvisosDeNif)
{
    // The second argument is the strict flag. When it is false, problems that are only unusual are
    // counted as warnings.
    const VerificacaoDeclaracao v = verificarDeclaracao(tresFuncionarios(), false);
    EXPECT_EQ(v.erros, 0) << listagem(v).toStdString();
    // Its tax numbers were made up without their check digits; the accountant's is valid.
    EXPECT_EQ(listagem(v),
              "linha 2: aviso: o NIF da empresa 501234567 (colunas 10-18) não é válido: o algarismo de "
              "controlo devia ser 0\n"
              "linha 3: aviso: o NIF do Representante Legal 987654321 (colunas 35-43) não é válido: o "
              "algarismo de controlo devia ser 2\n"
              "linha 7: aviso: o NIF do funcionário 210987654 (colunas 11-19) não é válido: o algarismo de "
              "controlo devia ser 0\n"
              "linha 8: aviso: o NIF do funcionário 223344556 (colunas 11-19) não é válido: o algarismo de "
              "controlo devia ser 9\n"
              "linha 9: aviso: o NIF do funcionário 234567890 (colunas 11-19) não é válido: o algarismo de "
              "controlo devia ser 9\n");
    EXPECT_EQ(v.funcionarios, 3);
    EXPECT_TRUE(v.totaisCompletos);
    // The four totals are, in order: income, withholdings, contributions and union dues, the same
    // order test TudoOQueOEscritorProduzPassa builds from the writer's totals. Moeda keeps
    // ten-thousandths of a euro, so four decimal places survive.
    EXPECT_EQ(v.totais, (std::array<Moeda, 4>{euros("13325.7934"), euros("2345.605"), euros("1358.0195"),
                                              euros("-2.5")}));

    // With --estrito the same numbers are problems.
    const VerificacaoDeclaracao estrito = verificarDeclaracao(tresFuncionarios(), true);
    // Strict mode turns each of the five warnings into an error and leaves no warning.
    EXPECT_EQ(estrito.erros, 5);
    EXPECT_EQ(estrito.avisos, 0);
}

TEST(VerificacaoDeclaracao, OutrasReferenciasDoEscritor)
{
    // Two companies, as the window writes them.
    const VerificacaoDeclaracao duas = verificarDeclaracao(
        ficheiro(QStringLiteral(M10_TESTS_DIR "/support/golden/empa_empb_2024.txt")), false);
    // The error count comes first, so that on failure the listing shows which problems were found.
    EXPECT_EQ(duas.erros, 0) << listagem(duas).toStdString();
    EXPECT_EQ(duas.funcionarios, 3);

    // The writer lays out whatever the window held; this file carries a short
    // company tax number and a short tax-office code, which the administration
    // would refuse.
    const VerificacaoDeclaracao vazia = verificarDeclaracao(
        ficheiro(QStringLiteral(M10_TESTS_DIR "/declaration/golden/sem_funcionarios.txt")), false);
    // The whole listing is compared, so the two short fields must be errors, not warnings, and no
    // other problem may appear.
    EXPECT_EQ(listagem(vazia),
              "linha 2: o NIF da empresa (colunas 10-18) \"50123456 \" não tem 9 algarismos\n"
              "linha 3: o código da Repartição de Finanças (colunas 4-7) \"318 \" não tem 4 algarismos\n"
              "linha 3: aviso: o NIF do Representante Legal 987654321 (colunas 35-43) não é válido: o "
              "algarismo de controlo devia ser 2\n");
    EXPECT_EQ(vazia.funcionarios, 0);
    // With no J02 record, every total equals a value-initialised Moeda.
    EXPECT_EQ(vazia.totais, (std::array<Moeda, 4>{}));
}

TEST(VerificacaoDeclaracao, FicheiroBemFormadoDeOutroPrograma)
{
    // Another program may write a negative fraction of a cent without the
    // zero before its point; the layout leaves that open.
    QByteArray outro = tresFuncionarios();
    // Both texts are 31 bytes: five header bytes, then two 13-character amount fields. Swapping
    // "00000000-0.05" for "000000000-.05" keeps every later column in place.
    const QByteArray nosso = "H  C 00000000000.500000000-0.05";
    ASSERT_TRUE(outro.contains(nosso));
    outro.replace(nosso, "H  C 00000000000.5000000000-.05");
    const VerificacaoDeclaracao v = verificarDeclaracao(outro, false);
    EXPECT_EQ(v.erros, 0) << listagem(v).toStdString();
    EXPECT_EQ(v.totais[2], euros("1358.0195"));
    // Not what this program writes: a warning, a problem with --estrito.
    EXPECT_TRUE(
        listagem(v).contains("linha 8: aviso: o montante de contribuições (colunas 72-84) "
                             "\"000000000-.05\" não tem o 0 antes do ponto (escreve-se -0.5, não -.5)\n"))
        << listagem(v).toStdString();
    // In strict mode each warning of the non-strict run becomes an error, and nothing else does.
    EXPECT_EQ(verificarDeclaracao(outro, true).erros, v.avisos);
}

// Valid tax numbers, amounts of every sign and with fractions of a cent.
TotaisDeclaracao totaisAoAcaso(quint32 semente, int n)
{
    // A fixed seed gives the same employees and amounts on every run, so a failure can be
    // reproduced from the seed printed with it.
    QRandomGenerator sorteio(semente);
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= n; ++i) {
        // bounded's upper limit is exclusive, so this gives 8 digits. The computed check digit
        // then makes a valid 9-digit tax number.
        QString nif = QString::number(sorteio.bounded(10000000, 99999999));
        nif += QString::number(*digitoControloNif(nif));
        // Employee identifiers are 3, 6, 9 and so on. The slot returned is where the four amounts
        // of this employee are added.
        const int slot = *totais.AdicionarFuncionario(QString::number(i * 3), nif);
        for (Coluna coluna :
             {Coluna::Rendimentos, Coluna::Retencoes, Coluna::Contribuicoes, Coluna::Quotizacoes}) {
            // Amounts are in ten-thousandths of a euro. Each column picks one of four kinds at
            // random.
            qint64 valor = 0;
            switch (sorteio.bounded(4)) {
                case 0:
                    break;  // zero
                case 1:
                    // 1 to 99 ten-thousandths gives 0.0001 € to 0.0099 €.
                    valor = sorteio.bounded(qint64{1}, qint64{100});  // below one cent
                    break;
                case 2:
                    // Multiples of 100 ten-thousandths are whole cents, at most 499 999 × 100 = 49
                    // 999 900, which is 4 999.99 €.
                    valor = sorteio.bounded(qint64{1}, qint64{500'000}) * 100;  // whole cents
                    break;
                default:
                    // Up to 49 999 999 ten-thousandths, which is 4 999.9999 €, with any number of
                    // decimals.
                    valor = sorteio.bounded(qint64{1}, qint64{50'000'000});  // anything
            }
            // About one amount in three is negative, so signs are exercised in every kind, the
            // below-one-cent kind included.
            if (sorteio.bounded(3) == 0) valor = -valor;
            EXPECT_TRUE(totais.AdicionarValor(coluna, slot, Moeda::deDezMilesimas(valor)).ok());
        }
    }
    return totais;
}

// Whatever the writer produces for these fields must pass even the strict check, with no warning
// at all. Its totals must match those held in TotaisDeclaracao.
TEST(VerificacaoDeclaracao, TudoOQueOEscritorProduzPassa)
{
    CamposDeclaracao campos;
    campos.ano = *Ano::deTexto(u"2024");
    campos.nif = QStringLiteral("509999999");
    campos.repFinancas = QStringLiteral("0345");
    campos.nifToc = QStringLiteral("123456789");
    campos.nifRepLegal = QStringLiteral("234567899");
    // The employee counts run from one up to 2000, so that very small and large declarations are
    // both written and read back.
    for (const auto& [semente, n] :
         {std::pair{1u, 1}, std::pair{2u, 7}, std::pair{3u, 250}, std::pair{4u, 2000}}) {
        const TotaisDeclaracao totais = totaisAoAcaso(semente, n);
        // The date of recording is fixed, so the output depends only on the seed.
        const Resultado<QByteArray> conteudo = conteudoDeclaracao(campos, totais, QDate(2025, 1, 31));
        // Stops here, because dereferencing a failed Resultado would not give content to check.
        ASSERT_TRUE(conteudo.ok()) << conteudo.falha().descricao.toStdString();
        // Strict, so that any warning also shows up as a problem and fails the test below.
        const VerificacaoDeclaracao v = verificarDeclaracao(*conteudo, true);
        EXPECT_TRUE(v.problemas.isEmpty()) << "semente " << semente << "\n" << listagem(v).toStdString();
        EXPECT_EQ(v.funcionarios, n);
        ASSERT_TRUE(v.totaisCompletos);
        EXPECT_EQ(v.totais, (std::array<Moeda, 4>{totais.TotRendimentos(), totais.TotRetencoes(),
                                                  totais.TotContribuicoes(), totais.TotQuotizacoes()}));
    }
}

// Each case alters the reference in one place. The check must report the expected error at the
// expected line, and the total error count must be exactly what that change causes.
TEST(VerificacaoDeclaracao, CadaCorrupcaoEApanhadaNaSuaLinha)
{
    // Lines of the reference: 1 001, 2 002, 3 003, 4 004, 5 005, 6 J01,
    // 7-9 J02, 10 J99, 11 006, 12 999.
    const QByteArray original = tresFuncionarios();
    // The reference's own warnings (five, from check digits). Later cases add one to this to
    // predict counts.
    const qsizetype avisosOriginais = verificarDeclaracao(original, false).avisos;
    using Alteracao = std::function<void(QByteArrayList&)>;
    // Sets byte `coluna` (from 1) of line `linha` (from 1).
    const auto byte = [](int linha, int coluna, char c) {
        // Converts the 1-based line and column to 0-based indices. The line holds 172 characters
        // before its CR LF, so column 172 is the last printable one.
        return [=](QByteArrayList& l) { l[linha - 1][coluna - 1] = c; };
    };
    // linha and texto name one error that must appear. problemas is the total error count, which
    // is larger than one where a change cascades, as a removed J02 does.
    struct Caso {
        const char* nome;
        Alteracao altera;
        int linha;
        const char* texto;
        qsizetype problemas;
    };
    const Caso casos[] = {
        {"um byte de um montante deixa de ser algarismo", byte(7, 50, 'x'), 7,
         "o montante de rendimentos (colunas 40-53) \"0000000123x567\" não é um montante bem formado", 1},
        {"um algarismo de um montante muda: o total já não bate", byte(7, 53, '8'), 10,
         "o total de rendimentos (colunas 49-63) é 13 325,7934 €, mas a soma dos registos J02 é 13 325,8034 "
         "€",
         1},
        {"um sinal fora do lugar", byte(7, 105, '-'), 7,
         "o montante de quotizações (colunas 98-110) \"0000000-0-500\" não é um montante bem formado", 1},
        {"linha encurtada", [](QByteArrayList& l) { l[7].remove(100, 1); }, 8,
         "a linha tem 171 caracteres; deve ter 172", 1},
        {"registo 004 removido", [](QByteArrayList& l) { l.removeAt(3); }, 4,
         "falta o registo 004 antes desta linha", 1},
        {"registo J02 removido: numeração, totais e contagens", [](QByteArrayList& l) { l.removeAt(7); }, 8,
         "o registo J02 tem o número 3, mas é o 2.º registo J02", 12},
        {"dois registos J02 removidos: uma contagem de um", [](QByteArrayList& l) { l.remove(7, 2); }, 8,
         "o número de funcionários (colunas 121-127) é 3, mas o ficheiro tem 1 registo J02", 11},
        {"registo 005 repetido", [](QByteArrayList& l) { l.insert(5, l[4]); }, 6,
         "o registo 005 está repetido", 1},
        {"registo 999 em falta", [](QByteArrayList& l) { l.removeLast(); }, 11,
         "falta o registo 999 no fim do ficheiro", 1},
        {"total de J99 com menos um cêntimo", byte(10, 60, '8'), 10,
         "o total de rendimentos (colunas 49-63) é 13 325,7834 €, mas a soma dos registos J02 é 13 325,7934 "
         "€",
         1},
        {"total de J01 com mais um cêntimo", byte(6, 105, '1'), 6,
         "o total de retenções (colunas 95-107) é 2 345,615 €, mas a soma dos registos J02 é 2 345,605 €", 1},
        {"LF em vez de CR LF", [](QByteArrayList& l) { l[2].remove(172, 1); }, 3,
         "a linha termina em LF sem CR; deve terminar em CR LF", 1},
        {"última linha sem fim de linha", [](QByteArrayList& l) { l[11].chop(2); }, 12,
         "a linha não termina em CR LF (é a última do ficheiro)", 1},
        {"ano de J01 diferente", byte(6, 16, '2'), 6,
         "o ano (colunas 13-16) é 2022, mas o da declaração é 2023", 1},
        {"data de gravação impossível", byte(1, 15, '1'), 1,
         "a data de gravação (colunas 11-18) \"20241307\" não é uma data no formato AAAAMMDD", 1},
        {"contagem de 006 errada", byte(11, 12, '9'), 11,
         "a contagem de registos (colunas 4-12) é 9; com 3 registos J02 devia ser 8", 1},
        {"texto fixo alterado", byte(2, 41, 'U'), 2, "colunas 39-41 deviam ter \"EUR\" e têm \"EUU\"", 1},
        {"espaço final trocado por um byte de controlo", byte(4, 172, '\t'), 4,
         "colunas 20-172 deviam ter só espaços; a coluna 172 tem \"<09>\"", 1},
        {"marca BOM no início", [](QByteArrayList& l) { l[0].prepend("\xEF\xBB\xBF"); }, 1,
         "o ficheiro começa por uma marca de ordem de bytes (BOM) de UTF-8, que a declaração não leva", 1},
    };
    // Each case starts from a fresh split of the reference, so earlier cases leave nothing behind.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QByteArrayList linhas = linhasDe(original);
        ASSERT_EQ(linhas.size(), 12);
        caso.altera(linhas);
        // Non-strict, so the reference's own check-digit warnings do not add to erros.
        const VerificacaoDeclaracao v = verificarDeclaracao(linhas.join(), false);
        bool encontrado = false;
        // Other problems may also be listed. Only one error (not a warning) with this exact line
        // and text has to be among them.
        for (const ProblemaDeclaracao& p : v.problemas) {
            encontrado =
                encontrado || (p.linha == caso.linha && !p.aviso && p.texto == QString::fromUtf8(caso.texto));
        }
        EXPECT_TRUE(encontrado) << listagem(v).toStdString();
        // Compares counted errors, not listed ones, so warnings are ignored.
        EXPECT_EQ(v.erros, caso.problemas) << listagem(v).toStdString();
    }

    // Cut after its second line: what it lacks is told at that line, never at one it does not have.
    const VerificacaoDeclaracao cortado = verificarDeclaracao(linhasDe(original).mid(0, 2).join(), false);
    EXPECT_GT(cortado.erros, 1) << listagem(cortado).toStdString();
    for (const ProblemaDeclaracao& p : cortado.problemas)
        EXPECT_LE(p.linha, 2) << listagem(cortado).toStdString();
    EXPECT_TRUE(listagem(cortado).contains("linha 2: falta o registo 999 no fim do ficheiro\n"))
        << listagem(cortado).toStdString();

    // A wrong check digit in a valid tax number: a warning, a problem with --estrito.
    QByteArrayList linhas = linhasDe(original);
    ASSERT_EQ(linhas[2].mid(43, 9), "123456789");
    // Index 51 is column 52, the check digit, so 123456789 becomes 123456788. The result is only a
    // warning, and an error in strict mode.
    linhas[2][51] = '8';
    const VerificacaoDeclaracao aviso = verificarDeclaracao(linhas.join(), false);
    EXPECT_EQ(aviso.erros, 0);
    EXPECT_EQ(aviso.avisos, avisosOriginais + 1);
    EXPECT_TRUE(
        listagem(aviso).contains("linha 3: aviso: o NIF do TOC 123456788 (colunas 44-52) não é válido: o "
                                 "algarismo de controlo devia ser 9\n"))
        << listagem(aviso).toStdString();
    EXPECT_EQ(verificarDeclaracao(linhas.join(), true).erros, avisosOriginais + 1);

    // A year after the date of writing (2023 written in 2022): the same, as the run says it.
    linhas = linhasDe(original);
    // Column 14 is the last digit of the recording date's year. That turns 20240307 into 20220307,
    // earlier than the declared year 2023.
    linhas[0][13] = '2';
    const VerificacaoDeclaracao posterior = verificarDeclaracao(linhas.join(), false);
    EXPECT_EQ(posterior.erros, 0);
    EXPECT_TRUE(listagem(posterior).contains(
        "linha 2: aviso: o ano declarado (2023) é posterior ao da data de gravação (07/03/2022)\n"))
        << listagem(posterior).toStdString();
    // Strict mode turns the reference's warnings plus this one into errors.
    EXPECT_EQ(verificarDeclaracao(linhas.join(), true).erros, avisosOriginais + 1);
}

// Each 13-character field replaces the first employee's union dues. It must be accepted or refused
// as the table says. Some accepted forms, such as "-.05", are also flagged as lacking the zero
// before the point.
TEST(VerificacaoDeclaracao, FormasDeUmMontante)
{
    // The first employee's union dues (J02, columns 98-110), 13 characters.
    const struct {
        const char* campo;
        bool bemFormado;
        bool semZero = false;  // well formed, but not as this program writes it
    } casos[] = {
        {"0000000000000", true},       {"000000000-500", true},       {"00000000000.5", true},
        {"000000000-.05", true, true}, {"0000000000-.5", true, true}, {"00000000-0.05", true},
        {"0000000000.05", true},       {"-999999999999", true},       {"9999999999999", true},
        {"0000000012.34", true},       {"00000000000-0", false},      {"000000000-012", false},
        {"0000000012.50", false},      {"00000000000.0", false},      {"000000000012.", false},
        {"000000001.234", false},      {"00000000000-.", false},      {"000000000 500", false},
        {"00000000+0500", false},      {"-000000000500", false},      {"00000-000-500", false},
        {"0000000005.5.", false},      {"000000000005-", false},      {"0000000x00500", false},
        {"             ", false},
    };
    // Fresh content for each case, so only one field differs from the reference.
    for (const auto& caso : casos) {
        QByteArray conteudo = tresFuncionarios();
        ASSERT_EQ(conteudo.mid(174 * 6 + 97, 13), "000000000-500");
        conteudo.replace(174 * 6 + 97, 13, caso.campo);
        bool malFormado = false;
        bool semZero = false;
        for (const ProblemaDeclaracao& p : verificarDeclaracao(conteudo, false).problemas) {
            malFormado = malFormado || (p.linha == 7 && p.texto.contains("não é um montante bem formado"));
            semZero = semZero || (p.linha == 7 && p.aviso && p.texto.contains("não tem o 0 antes do ponto"));
        }
        // Each expectation prints the field, so a failing form is named.
        EXPECT_EQ(!malFormado, caso.bemFormado) << caso.campo;
        EXPECT_EQ(semZero, caso.semZero) << caso.campo;
    }
}

TEST(VerificacaoDeclaracao, FicheirosQueNaoSaoDeclaracoes)
{
    EXPECT_EQ(listagem(verificarDeclaracao(QByteArray(), false)), "linha 1: o ficheiro está vazio\n");

    // Line ends of another system: every line says so, and nothing else is wrong.
    QByteArray soLf = tresFuncionarios();
    // With bare LF, each of the 12 records gives exactly one error, for its line ending.
    soLf.replace("\r\n", "\n");
    const VerificacaoDeclaracao lf = verificarDeclaracao(soLf, false);
    EXPECT_EQ(lf.erros, 12) << listagem(lf).toStdString();
    QByteArray soCr = tresFuncionarios();
    // A bare CR also ends a line: the same 12 records and 12 errors.
    soCr.replace("\r\n", "\r");
    EXPECT_EQ(verificarDeclaracao(soCr, false).erros, 12);

    // "carácter" is singular for a length of one.
    EXPECT_TRUE(listagem(verificarDeclaracao("1\r\n", false))
                    .startsWith("linha 1: a linha tem 1 carácter; deve ter 172\n"));
    // "Olá" is four bytes, because the accented letter takes two in UTF-8. The record type shows
    // its first three bytes, with the non-ASCII one written in hex.
    const VerificacaoDeclaracao texto = verificarDeclaracao("Olá\r\n", false);
    EXPECT_TRUE(
        listagem(texto).startsWith("linha 1: a linha tem 4 caracteres; deve ter 172\n"
                                   "linha 1: tipo de registo desconhecido: \"Ol<C3>\"\n"))
        << listagem(texto).toStdString();

    // Plainly not a declaration: its first line says so, and nothing after it is read.
    const QString fim = QStringLiteral("não é uma declaração Modelo 10, e não foi verificado mais nada\n");
    EXPECT_TRUE(texto.naoEDeclaracao);
    EXPECT_TRUE(listagem(texto).endsWith("\nlinha 1: o ficheiro não começa pelo registo 001: " + fim));
    // Three errors: the length, the unknown type, and the closing message that stops the check.
    EXPECT_EQ(texto.erros, 3);
    const VerificacaoDeclaracao semPrimeiro = verificarDeclaracao(tresFuncionarios().sliced(174), false);
    // Its first line is checked as any other, and is the last.
    EXPECT_EQ(
        listagem(semPrimeiro).toStdString(),
        ("linha 1: falta o registo 001 antes desta linha\n"
         "linha 1: aviso: o NIF da empresa 501234567 (colunas 10-18) não é válido: o algarismo de controlo "
         "devia ser 0\n"
         "linha 1: o ficheiro não começa pelo registo 001: " +
         fim)
            .toStdString());
    // Line feeds only: nothing to tell of the millions of lines after the first.
    const VerificacaoDeclaracao linhasVazias = verificarDeclaracao(QByteArray(100'000, '\n'), false);
    EXPECT_EQ(listagem(linhasVazias),
              "linha 1: a linha termina em LF sem CR; deve terminar em CR LF\n"
              "linha 1: a linha está vazia\n"
              "linha 1: o ficheiro não começa pelo registo 001: " +
                  fim);
    EXPECT_EQ(linhasVazias.erros, 3);

    // Binary: a NUL byte near the start, as in any program, picture or
    // archive, and in a declaration saved as UTF-16.
    QByteArray utf16("\xFF\xFE");
    // Prefixes FF FE and puts a NUL after each byte, so the first NUL is byte 4, counted from 1.
    for (const char c : tresFuncionarios()) utf16.append(c).append('\0');
    QByteArray nuloAdiante = tresFuncionarios();
    nuloAdiante[174 * 8 + 60] = '\0';
    // Each entry pairs content with the 1-based position of its first NUL byte. The third is 8
    // bytes ending in NUL.
    const std::pair<QByteArray, int> binarios[] = {{utf16, 4},
                                                   {nuloAdiante, 174 * 8 + 61},
                                                   {QByteArray("\x7F"
                                                               "ELF\x02\x01\x01\0",
                                                               8),
                                                    8}};
    for (const auto& [conteudo, byte] : binarios) {
        const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, false);
        // A NUL byte yields this one message and nothing else, and no employee is counted.
        EXPECT_EQ(listagem(v),
                  QStringLiteral("linha 1: o ficheiro não é de texto (o byte %1 é nulo): ").arg(byte) + fim);
        EXPECT_TRUE(v.naoEDeclaracao);
        EXPECT_EQ(v.funcionarios, 0);
    }
    // The unaltered reference is never taken for a non-declaration.
    EXPECT_FALSE(verificarDeclaracao(tresFuncionarios(), false).naoEDeclaracao);
}

// Past the listing, problems are only counted, however many there are.
TEST(VerificacaoDeclaracao, MaisProblemasDoQueOsListados)
{
    // The first record, then 1,000 empty lines ending in LF: two problems
    // each, and the eight records that never come.
    const QByteArray conteudo = tresFuncionarios().first(174) + QByteArray(1000, '\n');
    // Record 001 is fine. Each of the 1 000 LF lines gives two errors: a missing CR and an empty
    // line. Eight more come from the records that never appear.
    const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, false);
    EXPECT_EQ(v.erros, 2 * 1000 + 8);
    // The listing is capped, but erros still counts everything past the cap.
    ASSERT_EQ(v.problemas.size(), MaximoProblemasListados);
    EXPECT_EQ(v.problemas.first().linha, 2);
    EXPECT_EQ(v.problemas.last().linha, 1 + MaximoProblemasListados / 2);
    // The file starts with a valid 001, so it is still taken for a declaration.
    EXPECT_FALSE(v.naoEDeclaracao);
}

// The check is the same whatever pieces the file comes in: a CR LF, the
// first kilobytes or a record cut anywhere.
TEST(VerificacaoDeclaracao, EmPedacosComoInteiro)
{
    // Two declarations in a row, with bare CR line ends, so a CR at the end of a chunk cannot be
    // read as half of a CR LF.
    QByteArray soCr = tresFuncionarios() + tresFuncionarios();
    soCr.replace("\r\n", "\r");
    QByteArray longa = tresFuncionarios();
    longa.insert(174 * 7, QByteArray(5000, 'x'));
    // Each of these files must give the same result however it is split. They include truncated,
    // BOM-prefixed, non-text and empty input.
    const QByteArray ficheiros[] = {
        tresFuncionarios(),
        tresFuncionarios() + tresFuncionarios(),
        soCr,
        tresFuncionarios().chopped(1),
        "\xEF\xBB\xBF" + tresFuncionarios(),
        "\xEF\xBB",
        longa,
        "Olá\r\n",
        "\r",
        "\n\r",
        QByteArray(),
    };
    for (const QByteArray& ficheiro : ficheiros) {
        const VerificacaoDeclaracao inteiro = verificarDeclaracao(ficheiro, true);
        // Sizes straddle one byte, one 174-byte record, and 4096 bytes.
        for (const qsizetype tamanho : {1, 2, 3, 173, 174, 175, 4095, 4096, 4097}) {
            SCOPED_TRACE(ficheiro.first(std::min<qsizetype>(10, ficheiro.size())).toStdString() +
                         " em pedaços de " + std::to_string(tamanho));
            // Problems reach the caller through the callback, one at a time, as they are found.
            QList<ProblemaDeclaracao> problemas;
            VerificadorDeclaracao verificador(true,
                                              [&](const ProblemaDeclaracao& p) { problemas.append(p); });
            // Feeds consecutive slices. The last one is shorter when the size does not divide the
            // file, and an empty file feeds nothing before concluir.
            for (qsizetype i = 0; i < ficheiro.size(); i += tamanho)
                verificador.acrescentar(
                    QByteArrayView(ficheiro).sliced(i, std::min(tamanho, ficheiro.size() - i)));
            VerificacaoDeclaracao v = verificador.concluir();
            // The listing is compared as the callback received it.
            v.problemas = problemas;
            EXPECT_EQ(listagem(v), listagem(inteiro));
            EXPECT_EQ(v.erros, inteiro.erros);
            EXPECT_EQ(v.avisos, inteiro.avisos);
            EXPECT_EQ(v.funcionarios, inteiro.funcionarios);
            EXPECT_EQ(v.totais, inteiro.totais);
        }
    }
}

// An employee's tax number in two J02 records: a warning naming both lines,
// strict or not, for the file alone cannot tell one person twice from a mistake.
TEST(VerificacaoDeclaracao, UmNifEmDoisRegistosJ02)
{
    QByteArrayList linhas = linhasDe(tresFuncionarios());
    linhas[8].replace(10, 9, linhas[6].mid(10, 9));
    for (const bool estrito : {false, true}) {
        const VerificacaoDeclaracao v = verificarDeclaracao(linhas.join(), estrito);
        EXPECT_TRUE(listagem(v).contains(
            "linha 9: aviso: o NIF do funcionário 210987654 já está no registo J02 da linha 7\n"))
            << listagem(v).toStdString();
        // Strict mode still leaves the duplicate as a warning, not an error.
        EXPECT_GE(v.avisos, 1);
    }

    // No declaration holds more employees than MaximoFuncionariosDeclaracao:
    // past them a repeated number is no longer looked for, and it says so.
    QByteArray muitos = linhas.mid(0, 6).join();
    const QByteArray j02 = linhas[6];
    // Valid numbers, all different but the last, which repeats the one
    // before it: the first number not kept.
    const auto nif = [](int i) {
        // 10000000 + i plus its check digit gives valid 9-digit numbers, each one different.
        const QString base = QString::number(10000000 + i);
        return (base + QString::number(*digitoControloNif(base))).toLatin1();
    };
    for (int i = 1; i <= MaximoFuncionariosDeclaracao + 2; ++i) {
        QByteArray registo = j02;
        // Columns 4-10 take the record's sequence number, zero-padded to seven digits.
        registo.replace(3, 7, QByteArray::number(i).rightJustified(7, '0'));
        // The last record repeats record MaximoFuncionariosDeclaracao + 1, whose number came after
        // the limit and so was never kept.
        registo.replace(10, 9, nif(i == MaximoFuncionariosDeclaracao + 2 ? i - 1 : i));
        muitos += registo;
    }
    // J99, 006 and 999 come from the reference. Their totals and counts no longer match, but only
    // the duplicate check is tested here.
    const VerificacaoDeclaracao v = verificarDeclaracao(muitos + linhas.mid(9).join(), false);
    qsizetype repetidos = 0;
    for (const ProblemaDeclaracao& p : v.problemas) repetidos += p.texto.contains("já está no registo J02");
    // The repeat is not reported, because its first occurrence was past the limit.
    EXPECT_EQ(repetidos, 0);
    EXPECT_TRUE(listagem(v).contains(QStringLiteral("linha %1: aviso: há mais de %2 NIF de funcionários "
                                                    "diferentes: daqui em diante, um NIF repetido já não é "
                                                    "procurado\n")
                                         .arg(6 + MaximoFuncionariosDeclaracao + 1)
                                         .arg(MaximoFuncionariosDeclaracao)))
        << listagem(v).left(3000).toStdString();
}

}  // namespace
