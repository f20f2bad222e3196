/*
 * Keeps per-slot amounts in parallel vectors indexed by slot number, with slot 0 as a placeholder,
 * plus four running totals. AdicionarFuncionario grows every vector together, and AdicionarValor
 * updates a slot and its column total as one step, so the totals track the column sums.
 */
#include "declaration/TotaisDeclaracao.h"

namespace m10 {

void TotaisDeclaracao::Reset()
{
    // Each vector shrinks to its single placeholder, so N() returns 0.
    nifs_ = {QString()};
    rendimentos_ = {Moeda()};
    retencoes_ = {Moeda()};
    contribuicoes_ = {Moeda()};
    quotizacoes_ = {Moeda()};
    for (Moeda& total : totais_) total = Moeda();
}

Resultado<int> TotaisDeclaracao::AdicionarFuncionario(const QString& nif)
{
    // The check runs before appending, so the largest slot number ever handed out is 32767.
    if (N() >= MaximoSlots) {
        return Falha{0, QStringLiteral("A declaração não pode ter mais de %1 funcionários.").arg(MaximoSlots)};
    }
    nifs_.append(nif);
    rendimentos_.append(Moeda());
    retencoes_.append(Moeda());
    contribuicoes_.append(Moeda());
    quotizacoes_.append(Moeda());
    // Returns the new slot's number; the first call after Reset returns 1.
    return N();
}

const QVector<Moeda>& TotaisDeclaracao::valores(Coluna coluna) const
{
    switch (coluna) {
    case Coluna::Rendimentos: return rendimentos_;
    case Coluna::Retencoes: return retencoes_;
    case Coluna::Contribuicoes: return contribuicoes_;
    case Coluna::Quotizacoes: return quotizacoes_;
    }
    // Reached only for a Coluna value outside the four.
    return rendimentos_;
}

QVector<Moeda>& TotaisDeclaracao::valoresAlteraveis(Coluna coluna)
{
    switch (coluna) {
    case Coluna::Rendimentos: return rendimentos_;
    case Coluna::Retencoes: return retencoes_;
    case Coluna::Contribuicoes: return contribuicoes_;
    case Coluna::Quotizacoes: return quotizacoes_;
    }
    return rendimentos_;
}

Moeda TotaisDeclaracao::total(Coluna coluna) const
{
    return totais_[static_cast<int>(coluna)];
}

Estado TotaisDeclaracao::AdicionarValor(Coluna coluna, int slot, Moeda valor)
{
    QVector<Moeda>& coluna_ = valoresAlteraveis(coluna);
    // Slot 0 is rejected along with out-of-range slots, so the placeholder stays zero.
    if (slot < 1 || slot > N()) {
        return Falha{0, QStringLiteral("O funcionário %1 não existe na declaração.").arg(slot)};
    }
    // Both sums are computed before either is stored, so an overflow in the total leaves the slot
    // unchanged as well.
    const Resultado<Moeda> novoValor = coluna_[slot].somar(valor);
    if (!novoValor) return novoValor.falha();
    Moeda& total = totais_[static_cast<int>(coluna)];
    const Resultado<Moeda> novoTotal = total.somar(valor);
    if (!novoTotal) return novoTotal.falha();
    coluna_[slot] = *novoValor;
    total = *novoTotal;
    return {};
}

}  // namespace m10
