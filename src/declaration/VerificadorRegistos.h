#pragma once

#include "declaration/DesenhoDeclaracao.h"
#include "declaration/Moeda.h"
#include "declaration/RelatorProblemas.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QDate>
#include <QHash>
#include <QList>

#include <array>
#include <optional>
#include <utility>

namespace m10 {

// Whether a line's first bytes are the record a declaration begins with.
bool eRegistoInicial(QByteArrayView registo);

// The records of a declaration file, one line at a time, against the record
// layout (DesenhoDeclaracao). What it keeps is bounded: the first of each
// record's totals and counts, the company's values, and the employees' tax
// numbers up to the most a declaration holds.
class VerificadorRegistos {
public:
    explicit VerificadorRegistos(RelatorProblemas& relator) : relator_(relator) {}

    // `registo`: the line's first bytes, at most LarguraRegisto; `comprimento`: all of them.
    void registo(qint64 numero, QByteArrayView registo, qint64 comprimento);
    // What only the whole file shows, in line order.
    void fim(qint64 ultimaLinha);

private:
    struct Total {
        qint64 linha;
        int primeira;
        qsizetype largura;
        Coluna coluna;
        Moeda valor;
    };
    struct Contagem {
        qint64 linha;
        int primeira;
        qsizetype largura;
        int mais;  // what the count adds to the J02 records
        qint64 valor;
    };
    struct AnoLido {
        qint64 linha;
        int valor;
        QByteArray texto;
    };

    template <typename Texto>
    void problema(qint64 linha, Texto&& texto);
    VerificacaoDeclaracao& resultado() { return relator_.resultado(); }
    QByteArrayView campo(int primeira, qsizetype largura) const;
    void ordem(int posicao);
    template <std::size_t... R>
    void verificaRegisto(int posicao, std::index_sequence<R...>);
    template <std::size_t R, std::size_t... C>
    void verificaCampos(std::index_sequence<C...>);
    template <std::size_t R, std::size_t C>
    void verifica();
    void fixo(int primeira, QByteArrayView esperado);
    void repete(int primeira, qsizetype largura, char c);
    void dataGravacao(int primeira);
    void ano(int primeira);
    void nif(const DesenhoCampo& definicao);
    void repetido(QByteArrayView algarismos);
    void repFinancas(int primeira);
    std::optional<Moeda> montante(int primeira, qsizetype largura, Coluna coluna, bool total);
    void parcela(int primeira, qsizetype largura, Coluna coluna);
    void total(int primeira, qsizetype largura, Coluna coluna);
    void contagem(int primeira, qsizetype largura, int mais);
    void numeroRegisto(const DesenhoCampo& definicao);

    RelatorProblemas& relator_;
    qint64 linha_ = 0;
    QByteArrayView registo_;
    int posicao_ = 0;        // in the layout, of the record being checked
    bool primeiro_ = false;  // the record being checked is the first of its type
    int ultimo_ = -1;        // the furthest record of the order met so far
    std::array<bool, DesenhoDeclaracao.size()> vistos_{};
    std::optional<AnoLido> anoDeclarado_;
    std::optional<QDate> dataGravacao_;
    std::array<std::optional<QByteArray>, 6> referencias_;  // by CampoDeclaracao
    std::array<Moeda, 4> somas_{};
    std::array<bool, 4> completos_{true, true, true, true};
    QList<Total> totais_;  // at most one record's each
    QList<Contagem> contagens_;
    QHash<quint32, qint64> nifsVistos_;  // an employee's tax number, and the line of its first J02
    bool nifsEsgotados_ = false;
};

}  // namespace m10
