#pragma once

#include "declaration/lote/ResumoLote.h"
#include "report/TabelaResumo.h"

#include <QDialog>

class QFormLayout;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class QVBoxLayout;

namespace m10 {

// The end of a batch in the window: what the command line tells, as a
// table. Above it the folder, the counts and the databases ignored or not
// reached; one row per company in list order, a failure or a warning marked
// by its words, a colour and an icon; under it, always in view, the totals
// of those declared. The whole message of the company chosen (why it failed,
// its warnings, its file's path) shows under the table and as the tooltip of
// its file and warnings cells. "Guardar resumo…" saves the batch report;
// "Fechar", the default, closes.
//
// The window fits the screen it opens on: every column in view (long texts
// cut, whole in their tooltips), the rows scrolling above the totals. Tab
// goes table, message, buttons: the table is one stop, its rows walked with
// the arrows.
class JanelaResultadoLote final : public QDialog {
public:
    explicit JanelaResultadoLote(ResumoLote resumo, QWidget* pai = nullptr);

    QFormLayout* cabecalho = nullptr;  // the folder, the counts, the databases ignored or not reached
    QTableWidget* tabela = nullptr;    // one row per company
    QTableWidget* totais = nullptr;    // the totals' one row, its columns those of the table
    QPlainTextEdit* detalhe = nullptr;
    QLabel* gravado = nullptr;  // where the report was saved, once it was
    QPushButton* btGuardar = nullptr;
    QPushButton* btFechar = nullptr;

private:
    void criarCabecalho(QVBoxLayout* layout);
    void preencherTabela();
    // Sizes the window and its columns to the screen it opens on.
    void ajustarAoEcra();
    // The width the column's unmarked texts take whole, with a cell's margins.
    int larguraTextosSimples(int coluna, int margens) const;
    QString detalheEmpresa(int linha) const;
    void guardar();

    ResumoLote resumo_;
    TabelaResumo tabela_;  // as the screen shows it
};

}  // namespace m10
