#include "declaration/ficheiro/CamposRegisto.h"
#include "declaration/ficheiro/Windows1252.h"
#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <random>
#include <vector>

using namespace m10;

namespace {

// The writing functions' field alone, as a value to compare.
QByteArray campoTexto(QByteArrayView valor, qsizetype largura)
{
    QByteArray campo(largura, '\0');
    escreverTexto(campo.data(), valor, largura);
    return campo;
}

QByteArray campoNumero(quint64 numero, qsizetype largura)
{
    QByteArray campo(largura, '\0');
    escreverNumero(campo.data(), numero, largura);
    return campo;
}

std::optional<QByteArray> campoMontante(Moeda valor, qsizetype largura)
{
    QByteArray campo(largura, '\0');
    if (!escreverMontante(campo.data(), valor, largura)) return std::nullopt;
    return campo;
}

// The amount rule of the layout, written the plain way as a reference for
// the writer's: the amount times 100 as decimal text, "-" when negative, the
// whole part without leading zeros ("0" when zero), then "." and the digits
// of a fraction of a cent without trailing zeros.
QByteArray textoCentimos(Moeda valor)
{
    const qint64 dezMilesimas = valor.dezMilesimas();
    const quint64 magnitude =
        dezMilesimas < 0 ? 0 - static_cast<quint64>(dezMilesimas) : static_cast<quint64>(dezMilesimas);
    QByteArray texto = dezMilesimas < 0 ? "-" : "";
    texto += QByteArray::number(magnitude / 100);
    QByteArray fracao = QByteArray::number(magnitude % 100).rightJustified(2, '0');
    while (fracao.endsWith('0')) fracao.chop(1);
    if (!fracao.isEmpty()) texto += '.' + fracao;
    return texto;
}

}  // namespace

TEST(CamposRegisto, ReferenciaDoTextoEmCentimos)
{
    const std::pair<qint64, const char*> centimos[] = {
        {0, "0"},
        {1, "0.01"},
        {5, "0.05"},
        {-5, "-0.05"},
        {10, "0.1"},
        {100, "1"},
        {1230, "12.3"},
        {-123400, "-1234"},
        {10000, "100"},
        {12345678, "123456.78"},
        {std::numeric_limits<qint64>::min(), "-92233720368547758.08"},
        {std::numeric_limits<qint64>::max(), "92233720368547758.07"},
    };
    for (const auto& [valor, texto] : centimos) {
        EXPECT_EQ(textoCentimos(Moeda::deDezMilesimas(valor)), QByteArray(texto)) << valor;
    }
}

TEST(CamposRegisto, MontanteEmCentimos)
{
    struct Caso {
        qint64 dezMilesimas;
        int largura;
        std::optional<QByteArray> campo;  // nullopt: does not fit
    };
    const Caso casos[] = {
        {0, 13, "0000000000000"},
        {-123400, 13, "00000000-1234"},  // minus sign inside the zero fill
        {-50000, 13, "000000000-500"},
        {500, 13, "0000000000005"},  // 0.05 €
        {5, 13, "0000000000.05"},    // 0.0005 €: "0." before a fraction of a cent
        {-5, 13, "00000000-0.05"},
        {1, 13, "0000000000.01"},
        {1230, 13, "00000000012.3"},  // 0.123 €: trailing zero of the fraction dropped
        {12345678, 15, "000000123456.78"},
        {-10, 6, "00-0.1"},
        {999999999999900, 13, "9999999999999"},  // exactly the width
        {-99999999999900, 13, "-999999999999"},
        {1000000000000000, 13, std::nullopt},  // one digit over: never cut
        {-100000000000000, 13, std::nullopt},  // would lose its sign
        {999999999999910, 13, std::nullopt},   // whole cents fit, the fraction does not
        {std::numeric_limits<qint64>::min(), 15, std::nullopt},
        {std::numeric_limits<qint64>::min(), 21, "-92233720368547758.08"},
    };
    for (const Caso& caso : casos) {
        const Moeda valor = Moeda::deDezMilesimas(caso.dezMilesimas);
        EXPECT_EQ(campoMontante(valor, caso.largura), caso.campo) << caso.dezMilesimas;

        // Exactly the field's bytes are written, or none at all.
        QByteArray linha(caso.largura + 2, 'x');
        char* const depois = escreverMontante(linha.data() + 1, valor, caso.largura);
        if (caso.campo) {
            EXPECT_EQ(depois, linha.data() + 1 + caso.largura);
            EXPECT_EQ(linha, 'x' + *caso.campo + 'x');
        } else {
            EXPECT_EQ(depois, nullptr);
            EXPECT_EQ(linha, QByteArray(caso.largura + 2, 'x'));
        }
    }
}

// The field is laid out without building the amount's text; it must still be
// exactly that text, zero-filled, for amounts of every size and sign.
TEST(CamposRegisto, MontanteIgualAoTextoEmCentimosDaMoeda)
{
    std::mt19937_64 aleatorio(20240307);
    std::vector<qint64> valores = {0,
                                   1,
                                   -1,
                                   99,
                                   100,
                                   101,
                                   -100,
                                   9999,
                                   10000,
                                   std::numeric_limits<qint64>::max(),
                                   std::numeric_limits<qint64>::min()};
    for (int i = 0; i < 20000; ++i) {
        const int bits = 1 + i % 63;  // small amounts as often as large ones
        valores.push_back(static_cast<qint64>(aleatorio() >> (64 - bits)) * (i % 2 ? -1 : 1));
    }
    for (const qint64 valor : valores) {
        const Moeda moeda = Moeda::deDezMilesimas(valor);
        ASSERT_EQ(campoMontante(moeda, 25), textoCentimos(moeda).rightJustified(25, '0')) << valor;
    }
}

// What the writer lays out, the file check reads back as the same amount,
// with nothing to warn of.
TEST(CamposRegisto, MontanteLidoComoFoiEscrito)
{
    std::mt19937_64 aleatorio(20241213);
    for (int i = 0; i < 20000; ++i) {
        const int bits = 1 + i % 43;  // any of these fits 15 characters, the widest field
        const qint64 valor = static_cast<qint64>(aleatorio() >> (64 - bits)) * (i % 2 ? -1 : 1);
        const Moeda moeda = Moeda::deDezMilesimas(valor);
        const std::optional<QByteArray> campo = campoMontante(moeda, 15);
        ASSERT_TRUE(campo) << valor;
        const std::optional<MontanteLido> lido = lerMontante(*campo);
        ASSERT_TRUE(lido) << campo->constData();
        EXPECT_EQ(lido->valor, moeda) << campo->constData();
        EXPECT_FALSE(lido->semZero) << campo->constData();
    }
    // Wider than any amount field: digits enough to overflow are refused, not read.
    EXPECT_FALSE(lerMontante("99999999999999999"));
    EXPECT_EQ(lerMontante("9999999999999999")->valor, Moeda::deDezMilesimas(999999999999999900));
}

TEST(CamposRegisto, TextoAlinhadoAEsquerdaENumeroComZeros)
{
    EXPECT_EQ(campoTexto("501234567", 9), "501234567");
    EXPECT_EQ(campoTexto("50123456", 9), "50123456 ");
    EXPECT_EQ(campoTexto("5012345678", 9), "501234567");
    EXPECT_EQ(campoTexto("318", 4), "318 ");
    EXPECT_EQ(campoTexto("", 4), "    ");

    EXPECT_EQ(campoNumero(0, 7), "0000000");
    EXPECT_EQ(campoNumero(5, 9), "000000005");
    EXPECT_EQ(campoNumero(32767, 7), "0032767");
    EXPECT_EQ(campoNumero(12345678, 7), "2345678");  // the last digits are kept
    EXPECT_EQ(campoNumero(std::numeric_limits<quint64>::max(), 22), "0018446744073709551615");
}

TEST(Windows1252, UmBytePorCaracterComPontoDeInterrogacaoParaOQueFalta)
{
    struct Caso {
        QString texto;
        QByteArray bytes;
    };
    const Caso casos[] = {
        {QStringLiteral("501234567"), "501234567"},
        {QString::fromUtf8("ãçéÃÇÉºª"), "\xE3\xE7\xE9\xC3\xC7\xC9\xBA\xAA"},
        {QString::fromUtf8("\u00A0ÿ"), "\xA0\xFF"},
        // The typographic block that differs from Latin-1.
        {QString::fromUtf8("€‚ƒ„…†‡ˆ‰Š‹ŒŽ‘’“”•–—˜™š›œžŸ"),
         "\x80\x82\x83\x84\x85\x86\x87\x88\x89\x8A\x8B\x8C\x8E\x91\x92\x93\x94\x95\x96\x97\x98\x99\x9A\x9B"
         "\x9C\x9E"
         "\x9F"},
        {QString::fromUtf8("łΩ中"), "???"},
        {QString(QChar(0x0081)) + QChar(0x008D), "??"},    // Latin-1 controls have no byte here
        {QString::fromUtf8("a\xF0\x9F\x98\x80z"), "a?z"},  // a surrogate pair is one character
        {QString(QChar(0xD800)) + u'x', "?x"},             // a lone surrogate as well
    };
    for (const Caso& caso : casos)
        EXPECT_EQ(paraWindows1252(caso.texto), caso.bytes) << caso.texto.toStdString();
}

TEST(Windows1252, CaracteresDeControlo)
{
    EXPECT_FALSE(temCaracterControlo(QString::fromUtf8("Sé 1503 ~")));
    EXPECT_FALSE(temCaracterControlo(QString::fromUtf8("\u00A0\u2028")));
    for (const char16_t c : {u'\0', u'\t', u'\n', u'\r', u'\x1F', u'\x7F', u'\x80', u'\x9F'}) {
        EXPECT_TRUE(temCaracterControlo(QStringLiteral("12") + QChar(c) + QStringLiteral("34")))
            << static_cast<int>(c);
    }
}
