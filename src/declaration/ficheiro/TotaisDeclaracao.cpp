/*
 * Keeps one run's per-employee amounts and company totals, and the names each amount takes in
 * messages and reports. Employees are appended one slot at a time with zero amounts. An amount is
 * then added to a slot and to its column total together, so each total stays the sum of its
 * column. Slot 0 is a placeholder that lets the vectors be indexed by 1-based slots.
 */
#include "declaration/ficheiro/TotaisDeclaracao.h"

namespace m10 {

QString nomeColuna(Coluna coluna)
{
    switch (coluna) {
        case Coluna::Rendimentos:
            return QStringLiteral("rendimentos");
        case Coluna::Retencoes:
            return QStringLiteral("retenções");
        case Coluna::Contribuicoes:
            return QStringLiteral("contribuições");
        case Coluna::Quotizacoes:
            return QStringLiteral("quotizações");
    }
    // Reached only for a value outside the four enumerators.
    return {};
}

QString tituloColuna(Coluna coluna)
{
    switch (coluna) {
        case Coluna::Rendimentos:
            return QStringLiteral("Rendimentos");
        case Coluna::Retencoes:
            return QStringLiteral("Retenções de IRS");
        case Coluna::Contribuicoes:
            return QStringLiteral("Contribuições");
        case Coluna::Quotizacoes:
            return QStringLiteral("Quotizações sindicais");
    }
    return {};
}

Falha falhaDemasiadosFuncionarios()
{
    return {Origem::Dados, QStringLiteral("A declaração não pode ter mais de %1 funcionários.")
                               .arg(MaximoFuncionariosDeclaracao)};
}

void TotaisDeclaracao::Reset()
{
    // Each vector goes back to just slot 0, so N() becomes 0.
    numeros_ = {QString()};
    nifs_ = {QString()};
    for (QVector<Moeda>& coluna : colunas_) coluna = {Moeda()};
    totais_.fill(Moeda());
}

Resultado<int> TotaisDeclaracao::AdicionarFuncionario(const QString& numero, const QString& nif)
{
    // Checked before appending, so N() never passes the maximum. A repeated number or tax number
    // is not refused.
    if (N() >= MaximoFuncionariosDeclaracao) return falhaDemasiadosFuncionarios();
    numeros_.append(numero);
    nifs_.append(nif);
    for (QVector<Moeda>& coluna : colunas_) coluna.append(Moeda());
    // The new slot is N() after the append, so the first employee gets slot 1.
    return N();
}

Estado TotaisDeclaracao::AdicionarValor(Coluna coluna, int slot, Moeda valor)
{
    // Slot 0, the placeholder, is refused like any slot past N().
    if (slot < 1 || slot > N()) {
        return Falha{Origem::Dados, QStringLiteral("O funcionário %1 não existe na declaração.").arg(slot)};
    }
    Moeda& doFuncionario = colunas_[indiceColuna(coluna)][slot];
    Moeda& total = totais_[indiceColuna(coluna)];
    // Both sums are checked before either changes, so slot and total never part.
    const Resultado<Moeda> novoValor = doFuncionario.somar(valor);
    if (!novoValor) return novoValor.falha();
    const Resultado<Moeda> novoTotal = total.somar(valor);
    if (!novoTotal) return novoTotal.falha();
    // Both are assigned only after both sums have succeeded.
    doFuncionario = *novoValor;
    total = *novoTotal;
    return {};
}

}  // namespace m10
