#pragma once

#include "cli/LoteCli.h"
#include "declaration/lote/ExecucaoLote.h"

#include <QTextStream>

namespace m10 {

// Tells what a batch on the command line came to: one line per company in
// list order, the databases ignored or not reached, and the counts on
// `saida`; each failure's whole message and each company's numbers that fail
// their check on `erros`. Returns the exit status (CodigoSaida).
int relatarLote(const LoteCli& lote, QTextStream& saida, QTextStream& erros);

// Shows where a batch is on one line of a terminal, rewritten in place.
class ProgressoTerminal {
public:
    explicit ProgressoTerminal(QTextStream& erros) : erros_(erros) {}
    void mostrar(const ProgressoLote& progresso);
    // Clears the line, so that what follows starts on a clean one.
    void limpar();

private:
    QTextStream& erros_;
    qsizetype largura_ = 0;
};

}  // namespace m10
