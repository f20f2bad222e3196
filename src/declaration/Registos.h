#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace m10 {

// A query's rows, held in memory: the count is known at once, it starts on the
// first row, and it stays readable whatever else runs on the connection.
class Registos {
public:
    Registos() = default;
    // `celulas` holds the rows one after another, each with one value per column.
    Registos(QStringList colunas, QVector<QVariant> celulas);

    int ContagemRegistos() const { return static_cast<int>(numeroLinhas_); }
    bool Fim() const { return atual_ >= numeroLinhas_; }
    void Seguinte() { if (!Fim()) ++atual_; }

    const QStringList& colunas() const { return colunas_; }
    bool TemColuna(QStringView nome) const { return indiceColuna(nome) >= 0; }

    // The current row's value of a column named without regard to case. A SQL
    // NULL is a null QVariant (test with isNull()). Past the last row, or for a
    // column the result does not have, a failure.
    Resultado<QVariant> Valor(QStringView nome) const;

private:
    qsizetype indiceColuna(QStringView nome) const;

    QStringList colunas_;
    QVector<QVariant> celulas_;  // one allocation for the whole result, not one per row
    qsizetype numeroLinhas_ = 0;
    qsizetype atual_ = 0;
};

// What the declaration needs of an open database connection.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    virtual Resultado<Registos> Consultar(const QString& sql) = 0;
    virtual void Fechar() = 0;
};

}  // namespace m10
