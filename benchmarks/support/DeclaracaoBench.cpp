/*
 * Builds benchmark data. totaisBench adds n employees numbered from 1, each with earnings,
 * withholding and contributions derived from euros and its index, plus negative union dues for
 * three in four of them. camposBench fills fixed declaration fields for a given file.
 */
#include "support/DeclaracaoBench.h"

#include "declaration/Moeda.h"

namespace m10 {

TotaisDeclaracao totaisBench(int n, qint64 euros, const std::function<QString(int)>& nifDe)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= n; ++i) {
        const int slot = totais.AdicionarFuncionario(QString::number(i), nifDe(i)).valor();
        // In ten-thousandths, 100 euros for employee 1 gives 1000000 + 7919 = 1007919.
        const qint64 base = euros * 10000 + i * 7919LL;
        (void)totais.AdicionarValor(Coluna::Rendimentos, slot, Moeda::deDezMilesimas(base * 14));
        (void)totais.AdicionarValor(Coluna::Retencoes, slot, Moeda::deDezMilesimas(base * 2 + i % 3));
        (void)totais.AdicionarValor(Coluna::Contribuicoes, slot, Moeda::deDezMilesimas(base + 5));
        if (i % 4 != 0) {
            (void)totais.AdicionarValor(Coluna::Quotizacoes, slot, Moeda::deDezMilesimas(-(i % 500) * 100));
        }
    }
    return totais;
}

CamposDeclaracao camposBench(const QString& ficheiro)
{
    CamposDeclaracao c;
    c.ano = *Ano::deTexto(u"2023");
    c.ficheiro = ficheiro;
    c.nif = QStringLiteral("509999999");
    c.repFinancas = QStringLiteral("1503");
    c.nifToc = QStringLiteral("123456789");
    c.nifRepLegal = QStringLiteral("600000001");
    return c;
}

}  // namespace m10
