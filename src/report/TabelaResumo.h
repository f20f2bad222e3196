#pragma once

#include "declaration/Moeda.h"
#include "declaration/execucao/ResumoConferencia.h"

#include <QList>
#include <QString>

#include <optional>

namespace m10 {

// What a cell draws the eye to.
enum class MarcaCelula {
    Nenhuma,
    Aviso,  // written all the same, but to be looked at before sending
    Falha,  // not done
};

// One cell of a report's table.
struct CelulaResumo {
    CelulaResumo() = default;
    explicit CelulaResumo(QString t, MarcaCelula m = MarcaCelula::Nenhuma) : texto(std::move(t)), marca(m) {}
    explicit CelulaResumo(Moeda valor) : montante(valor) {}

    QString texto;
    std::optional<Moeda> montante;             // an amount, which each format writes its own way
    MarcaCelula marca = MarcaCelula::Nenhuma;  // shown in red on the page

    bool marcada() const { return marca != MarcaCelula::Nenhuma; }
};

struct ColunaResumo {
    explicit ColunaResumo(QString t, bool d = false, qreal maxima = 0, QString pagina = {})
        : titulo(std::move(t)), tituloPagina(std::move(pagina)), direita(d), larguraMaximaMm(maxima)
    {
    }

    QString titulo;
    QString tituloPagina;       // shorter, on the page; empty: the same
    bool direita = false;       // numbers and amounts
    qreal larguraMaximaMm = 0;  // on the page, past it a text is cut (the CSV keeps it); 0: none
    // Past its width a text goes on over further lines of its row rather
    // than being cut: what must be read whole on paper. Only such a column
    // narrows when the page is too narrow for the table.
    bool quebrar = false;
    // Only in the spreadsheet, which has room for a whole message; never on
    // a page or a screen.
    bool soFolha = false;
    // On a screen its plain texts are never cut, however narrow the screen:
    // a row's identity, a file's name. A marked one (a failure) may be.
    bool textoInteiro = false;
};

// A report as its PDF and CSV are laid out: a title, a header of labelled
// values, a table and a last line of totals.
struct TabelaResumo {
    QString titulo;
    QList<ValorCabecalhoResumo> cabecalho;
    QList<ColunaResumo> colunas;
    QList<QList<CelulaResumo>> linhas;
    // One cell per column, its label in the first. On the page the label is
    // `rotuloTotaisPagina` over the first `colunasRotuloTotais` columns.
    QList<CelulaResumo> totais;
    int colunasRotuloTotais = 1;
    QString rotuloTotaisPagina;
    QString rodape;         // at the foot of each page, on the left
    bool paisagem = false;  // the page turned: a table too wide for A4 upright
};

// The table as a page or a screen shows it: without the spreadsheet's own columns.
TabelaResumo tabelaSemColunasFolha(const TabelaResumo& tabela);

}  // namespace m10
