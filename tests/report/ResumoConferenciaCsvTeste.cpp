/*
 * Builds a conference summary from declaration fields, J02 totals, company names and a date, then
 * compares its CSV byte for byte. The expected text starts with the UTF-8 byte-order mark, ends
 * each line with CR LF and separates fields with semicolons. It has a header block that puts a
 * warning field beside rejected values, then one line per employee record and a totals line.
 */
#include "report/ResumoConferenciaCsv.h"
#include "support/ImpressaoQt.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// The result is dereferenced unchecked, so only literals that deTexto accepts may be passed.
Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

TEST(ResumoConferenciaCsv, CabecalhoUmaLinhaPorRegistoJ02ETotais)
{
    CamposDeclaracao campos;
    campos.ano = *Ano::deTexto(u"2024");
    campos.ficheiro = QStringLiteral("/dados/m10.txt");
    campos.nif = QStringLiteral("501234567");
    campos.repFinancas = QStringLiteral("318");
    campos.nifToc = QStringLiteral("123456789");
    campos.nifRepLegal = QStringLiteral("600000001");
    TotaisDeclaracao totais;
    totais.Reset();
    // A number with the separator and a quote is quoted as a spreadsheet expects.
    for (const auto& [numero, nif] : {std::pair{"7", "234567899"}, std::pair{"A;\"8\"", "23456789X"}}) {
        // Employees are numbered 1 and 2 in the order added, and the second one's NIF earns a
        // warning in the last column.
        ASSERT_TRUE(totais.AdicionarFuncionario(QString::fromLatin1(numero), QString::fromLatin1(nif)).ok());
    }
    // Amounts print with a decimal comma and keep their precision: 0.005 stays 0,005 and -0.0001
    // stays -0,0001, while columns given nothing print 0,00.
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Rendimentos, 1, euros("1234.56")).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Retencoes, 1, euros("0.005")).ok());
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Quotizacoes, 2, euros("-5")).ok());
    // The output orders the columns Rendimentos, Retencoes, Contribuicoes, Quotizacoes, which is
    // not the order they are filled here.
    ASSERT_TRUE(totais.AdicionarValor(Coluna::Contribuicoes, 2, euros("-0.0001")).ok());

    // The companies are joined with ", " and the date prints day first as 03/02/2025. The company
    // NIF and the finance office code each get a third, warning field.
    const ResumoConferencia resumo = ResumoConferencia::de(
        campos, totais, {QStringLiteral("EMPA"), QStringLiteral("EMPB")}, QDate(2025, 2, 3));
    EXPECT_EQ(resumoConferenciaCsv(resumo),
              QByteArray("\xEF\xBB\xBF"
                         "Modelo 10 \xE2\x80\x93 resumo de confer\xC3\xAAncia\r\n"
                         "Ano;2024\r\n"
                         "Empresas (bases de dados);EMPA, EMPB\r\n"
                         "NIF da empresa;501234567;NIF inv\xC3\xA1lido\r\n"
                         "Reparti\xC3\xA7\xC3\xA3o de Finan\xC3\xA7"
                         "as;318;n\xC3\xA3o tem 4 algarismos\r\n"
                         "NIF do TOC;123456789\r\n"
                         "NIF do Representante Legal;600000001\r\n"
                         "Data de grava\xC3\xA7\xC3\xA3o;03/02/2025\r\n"
                         "Ficheiro;" +
                         QDir::toNativeSeparators(QStringLiteral("/dados/m10.txt")).toUtf8() +
                         "\r\n"
                         "\r\n"
                         "Registo J02;N.\xC2\xBA funcion\xC3\xA1rio;NIF;Rendimentos;Reten\xC3\xA7\xC3\xB5"
                         "es de IRS;"
                         "Contribui\xC3\xA7\xC3\xB5"
                         "es;Quotiza\xC3\xA7\xC3\xB5"
                         "es sindicais;Aviso\r\n"
                         "1;7;234567899;1234,56;0,005;0,00;0,00;\r\n"
                         "2;\"A;\"\"8\"\"\";23456789X;0,00;0,00;-0,0001;-5,00;NIF inv\xC3\xA1lido\r\n"
                         "Totais;;;1234,56;0,005;-0,0001;-5,00;\r\n"));
}

}  // namespace
