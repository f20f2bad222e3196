#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/ValorBd.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <vector>

namespace m10 {

// A query's rows, held in memory: the count is known at once, it starts on the
// first row, and it stays readable whatever else runs on the connection.
// Values are kept as the engine handed them and converted only when read.
class LinhasConsulta {
public:
    LinhasConsulta() = default;
    explicit LinhasConsulta(QStringList colunas);

    // Filling, row after row, one call per column in column order.
    void acrescentarNulo();
    void acrescentarInteiro(qint64 valor);
    void acrescentarReal(double valor);
    void acrescentarRealSimples(float valor);
    void acrescentarDecimal(QByteArrayView latin1);
    void acrescentarTexto(QByteArrayView utf8);
    void acrescentarTexto(QStringView utf16);
    // A value of a kind no reading accepts; `descricao` (a static UTF-8 text) names it.
    void acrescentarOutro(const char* descricao);

    int contagemRegistos() const { return static_cast<int>(numeroLinhas()); }
    bool fim() const { return atual_ >= numeroLinhas(); }
    void seguinte()
    {
        if (!fim()) ++atual_;
    }

    const QStringList& colunas() const { return colunas_; }
    // The position of a column named without regard to case, or -1.
    int indiceColuna(QStringView nome) const;
    bool temColuna(QStringView nome) const { return indiceColuna(nome) >= 0; }

    // The current row's value of a column named without regard to case. Past
    // the last row, or for a column the result does not have, a failure.
    Resultado<ValorBd> valor(QStringView nome) const;
    // The current row's value of the column at `indice`; the row must exist.
    ValorBd valorEm(int indice) const;

private:
    enum class Forma : quint8 { Nulo, Inteiro, Real, RealSimples, Decimal, Texto8, Texto16, Outro };
    struct Celula {
        Forma forma;
        quint32 tamanho;  // of a text, in bytes or UTF-16 units
        // The number, a double's bits, or where the text starts; a text of
        // bytes that fits (a code, an amount, an employee number) is held
        // here itself, and most are.
        qint64 dado;
    };
    static bool cabeNaCelula(quint32 bytes) { return bytes <= sizeof(Celula::dado); }

    qsizetype numeroLinhas() const;
    void acrescentar(Forma forma, quint32 tamanho, qint64 dado);
    void acrescentarBytes(Forma forma, QByteArrayView bytes);
    const char* bytesDe(const Celula& celula) const;

    QStringList colunas_;
    std::vector<Celula> celulas_;
    QByteArray bytes_;  // UTF-8 texts and decimal texts too long for a cell, one after another
    QString texto16_;   // UTF-16 texts, one after another
    qsizetype atual_ = 0;
};

}  // namespace m10
