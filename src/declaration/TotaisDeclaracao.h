#pragma once

#include "declaration/Moeda.h"
#include "declaration/Resultado.h"

#include <QString>
#include <QVector>

#include <array>
#include <cstddef>

namespace m10 {

// The four amounts kept per employee and for the company.
enum class Coluna { Rendimentos, Retencoes, Contribuicoes, Quotizacoes };

// One run's figures: per employee slot (1..N) the tax number and four amounts,
// and the company totals. Slot 0 is a placeholder that is never declared.
// Each total always equals the sum of its column.
class TotaisDeclaracao {
public:
    // The largest slot number a 16-bit slot counter reaches.
    static constexpr int MaximoSlots = 32767;

    // Back to the single placeholder slot 0 and four zero totals.
    void Reset();

    // Appends a slot with zero amounts; returns its number, or a failure when
    // the slot would be the 32,768th.
    Resultado<int> AdicionarFuncionario(const QString& nif);

    // Adds a signed amount to one slot and to the matching total; a failure
    // (and no change) when either would leave the currency range.
    Estado AdicionarValor(Coluna coluna, int slot, Moeda valor);

    // Number of employee slots (the upper bound of the arrays).
    int N() const { return static_cast<int>(nifs_.size()) - 1; }

    const QVector<QString>& Nifs() const { return nifs_; }
    const QVector<Moeda>& Rendimentos() const { return valores(Coluna::Rendimentos); }
    const QVector<Moeda>& Retencoes() const { return valores(Coluna::Retencoes); }
    const QVector<Moeda>& Contribuicoes() const { return valores(Coluna::Contribuicoes); }
    const QVector<Moeda>& Quotizacoes() const { return valores(Coluna::Quotizacoes); }

    const QVector<Moeda>& valores(Coluna coluna) const { return colunas_[indice(coluna)]; }
    Moeda total(Coluna coluna) const { return totais_[indice(coluna)]; }

    Moeda TotRendimentos() const { return total(Coluna::Rendimentos); }
    Moeda TotRetencoes() const { return total(Coluna::Retencoes); }
    Moeda TotContribuicoes() const { return total(Coluna::Contribuicoes); }
    Moeda TotQuotizacoes() const { return total(Coluna::Quotizacoes); }

private:
    static constexpr std::size_t indice(Coluna coluna) { return static_cast<std::size_t>(coluna); }

    QVector<QString> nifs_{QString()};
    std::array<QVector<Moeda>, 4> colunas_{{{Moeda()}, {Moeda()}, {Moeda()}, {Moeda()}}};
    std::array<Moeda, 4> totais_{};
};

}  // namespace m10
