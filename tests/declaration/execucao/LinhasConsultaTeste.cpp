#include "declaration/execucao/LinhasConsulta.h"

#include "support/ImpressaoQt.h"

#include <gtest/gtest.h>

#include <limits>

namespace m10 {
namespace {

// Short texts are kept in the row's own cells and long ones beside them: each
// value must read back as it went in, whichever way it was kept, on every
// row, after every later row has been added.
TEST(LinhasConsultaTeste, CadaValorSeLeComoEntrouEmQualquerLinha)
{
    const QString longo = QString(300, u'x') + QStringLiteral("çã€");
    struct Linha {
        QByteArray texto8;   // UTF-8
        QByteArray decimal;  // Latin-1
        QString texto16;
        qint64 inteiro;
    };
    const Linha linhas[] = {
        {"", "0", QString(), 0},
        {"1", "12345.67", QStringLiteral("a"), -1},  // decimal of eight: the most a cell holds
        {"12345678", "123456.78", QStringLiteral("José"), 2147483648},  // ... and one more
        {"123456789", "-0.0001", longo, std::numeric_limits<qint64>::min()},
        {longo.toUtf8(), "99999999999.9999", QString(), std::numeric_limits<qint64>::max()},
        {"çã€", "1", QStringLiteral("€"), 7},  // multi-byte UTF-8 within a cell
    };

    LinhasConsulta registos({QStringLiteral("T8"), QStringLiteral("Dec"), QStringLiteral("T16"),
                             QStringLiteral("Int"), QStringLiteral("Real"), QStringLiteral("Nada")});
    for (const Linha& l : linhas) {
        registos.acrescentarTexto(QByteArrayView(l.texto8));
        registos.acrescentarDecimal(QByteArrayView(l.decimal));
        registos.acrescentarTexto(QStringView(l.texto16));
        registos.acrescentarInteiro(l.inteiro);
        registos.acrescentarReal(0.1 * static_cast<double>(l.inteiro % 1000));
        registos.acrescentarNulo();
    }

    ASSERT_EQ(registos.contagemRegistos(), static_cast<int>(std::size(linhas)));
    for (const Linha& l : linhas) {
        SCOPED_TRACE(l.texto8.left(20).toStdString());
        ASSERT_FALSE(registos.fim());
        EXPECT_EQ(registos.valorEm(0).tipo(), ValorBd::Tipo::Texto);
        EXPECT_EQ(registos.valorEm(0).emTexto(), QString::fromUtf8(l.texto8));
        EXPECT_EQ(registos.valorEm(1).tipo(), ValorBd::Tipo::Decimal);
        EXPECT_EQ(registos.valorEm(1).emTexto(), QString::fromLatin1(l.decimal));
        EXPECT_EQ(registos.valorEm(2).emTexto(), l.texto16);
        EXPECT_EQ(registos.valorEm(3).valorInteiro(), l.inteiro);
        EXPECT_EQ(registos.valorEm(4).valorReal(), 0.1 * static_cast<double>(l.inteiro % 1000));
        EXPECT_TRUE(registos.valorEm(5).nulo());
        registos.seguinte();
    }
    EXPECT_TRUE(registos.fim());
}

}  // namespace
}  // namespace m10
