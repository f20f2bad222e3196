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
    Registos(QStringList colunas, QVector<QVector<QVariant>> linhas);

    int ContagemRegistos() const { return static_cast<int>(linhas_.size()); }
    bool Fim() const { return atual_ >= linhas_.size(); }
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
    QVector<QVector<QVariant>> linhas_;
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
