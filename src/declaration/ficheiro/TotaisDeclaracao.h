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

// The four, in the order of the file, the summaries and the reports.
inline constexpr std::array<Coluna, 4> Colunas{Coluna::Rendimentos, Coluna::Retencoes, Coluna::Contribuicoes,
                                               Coluna::Quotizacoes};

// Where an amount stands in an array of four kept in that order.
constexpr std::size_t indiceColuna(Coluna coluna)
{
    return static_cast<std::size_t>(coluna);
}

// The amount's name in messages: "rendimentos", "retenções", ….
QString nomeColuna(Coluna coluna);
// Its title in summaries and reports: "Rendimentos", "Retenções de IRS", ….
QString tituloColuna(Coluna coluna);

// Employees a complete declaration can carry: its record counts N + 5 and
// N + 7 are 16-bit numbers.
constexpr int MaximoFuncionariosDeclaracao = 32760;

// The one text for a declaration with more employees than that.
Falha falhaDemasiadosFuncionarios();

// One run's figures: per employee slot (1..N) the employee number, the tax
// number and four amounts, and the company totals. Slot 0 is a placeholder
// that is never declared. Each total always equals the sum of its column.
class TotaisDeclaracao {
public:
    // Back to the single placeholder slot 0 and four zero totals.
    void Reset();

    // Appends a slot with zero amounts for employee `numero`; returns the
    // slot, or a failure when there would be more employees than a
    // declaration carries.
    Resultado<int> AdicionarFuncionario(const QString& numero, const QString& nif);

    // Adds a signed amount to one slot and to the matching total; a failure
    // (and no change) when either would leave the currency range.
    Estado AdicionarValor(Coluna coluna, int slot, Moeda valor);

    // Number of employee slots (the upper bound of the arrays).
    int N() const { return static_cast<int>(nifs_.size()) - 1; }

    const QVector<QString>& Nifs() const { return nifs_; }
    // The employee number of each slot: slots run across databases, numbers
    // are what the payroll calls the employee.
    const QVector<QString>& numeros() const { return numeros_; }
    const QVector<Moeda>& Rendimentos() const { return valores(Coluna::Rendimentos); }
    const QVector<Moeda>& Retencoes() const { return valores(Coluna::Retencoes); }
    const QVector<Moeda>& Contribuicoes() const { return valores(Coluna::Contribuicoes); }
    const QVector<Moeda>& Quotizacoes() const { return valores(Coluna::Quotizacoes); }

    const QVector<Moeda>& valores(Coluna coluna) const { return colunas_[indiceColuna(coluna)]; }
    Moeda total(Coluna coluna) const { return totais_[indiceColuna(coluna)]; }

    Moeda TotRendimentos() const { return total(Coluna::Rendimentos); }
    Moeda TotRetencoes() const { return total(Coluna::Retencoes); }
    Moeda TotContribuicoes() const { return total(Coluna::Contribuicoes); }
    Moeda TotQuotizacoes() const { return total(Coluna::Quotizacoes); }

private:
    QVector<QString> numeros_{QString()};
    QVector<QString> nifs_{QString()};
    std::array<QVector<Moeda>, 4> colunas_{{{Moeda()}, {Moeda()}, {Moeda()}, {Moeda()}}};
    std::array<Moeda, 4> totais_{};
};

}  // namespace m10
