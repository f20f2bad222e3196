#include "declaration/TextoMontante.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

using namespace m10;

namespace {

Moeda euros(const char* texto)
{
    return *Moeda::deTexto(QString::fromLatin1(texto));
}

// Every style shows the whole amount; they differ in the decimal mark, the
// grouping and how many decimals a whole number of cents keeps.
TEST(TextoMontante, CadaEstiloMostraOMontanteInteiro)
{
    const struct {
        const char* valor;
        const char* folha;
        const char* texto;  // grouped by a space; the printed style groups by a no-break space
        const char* exato;
        const char* alinhado;  // the text style, filled out to four decimals
    } casos[] = {
        {"0", "0,00", "0,00", "0.0000", "0,00  "},
        {"12.3", "12,30", "12,30", "12.3000", "12,30  "},
        {"-5", "-5,00", "-5,00", "-5.0000", "-5,00  "},
        {"-12.34", "-12,34", "-12,34", "-12.3400", "-12,34  "},
        {"0.0005", "0,0005", "0,0005", "0.0005", "0,0005"},
        {"-0.005", "-0,005", "-0,005", "-0.0050", "-0,005 "},
        {"1234.5670", "1234,567", "1 234,567", "1234.5670", "1 234,567 "},
        {"999.99", "999,99", "999,99", "999.9900", "999,99  "},
        {"-1234567.89", "-1234567,89", "-1 234 567,89", "-1234567.8900", "-1 234 567,89  "},
        {"922337203685477.5807", "922337203685477,5807", "922 337 203 685 477,5807", "922337203685477.5807",
         "922 337 203 685 477,5807"},
        {"-922337203685477.5808", "-922337203685477,5808", "-922 337 203 685 477,5808",
         "-922337203685477.5808", "-922 337 203 685 477,5808"},
    };
    for (const auto& caso : casos) {
        SCOPED_TRACE(caso.valor);
        const Moeda valor = euros(caso.valor);
        EXPECT_EQ(textoMontante(valor, EstiloMontante::Folha), QString::fromLatin1(caso.folha));
        EXPECT_EQ(textoMontante(valor, EstiloMontante::Texto), QString::fromLatin1(caso.texto));
        EXPECT_EQ(textoMontante(valor, EstiloMontante::Impresso),
                  QString::fromLatin1(caso.texto).replace(u' ', QChar(0x00A0)));
        EXPECT_EQ(textoMontante(valor, EstiloMontante::Exato), QString::fromLatin1(caso.exato));
        EXPECT_EQ(textoMontante(valor, EstiloMontante::Alinhado), QString::fromLatin1(caso.alinhado));
    }
}

}  // namespace
