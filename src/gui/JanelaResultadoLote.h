#pragma once

#include "declaration/ResumoLote.h"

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
// reached; one row per company in list order, then the totals of those
// declared. The whole message of the company chosen (why it failed, its tax
// numbers that fail their check, its file's path) shows under the table and
// as its last cell's tooltip. "Guardar resumo…" saves the batch report;
// "Fechar", the default, closes.
class JanelaResultadoLote final : public QDialog {
public:
    explicit JanelaResultadoLote(ResumoLote resumo, QWidget* pai = nullptr);

    QFormLayout* cabecalho = nullptr;  // the folder, the counts, the databases ignored or not reached
    QTableWidget* tabela = nullptr;
    QPlainTextEdit* detalhe = nullptr;
    QLabel* gravado = nullptr;  // where the report was saved, once it was
    QPushButton* btGuardar = nullptr;
    QPushButton* btFechar = nullptr;

private:
    void criarCabecalho(QVBoxLayout* layout);
    void preencherTabela();
    QString detalheEmpresa(int linha) const;
    void guardar();

    ResumoLote resumo_;
};

}  // namespace m10
