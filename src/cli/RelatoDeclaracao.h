#pragma once

#include "cli/DeclaracaoCli.h"

#include <QTextStream>

namespace m10 {

// Tells what a declaration on the command line came to: the messages (the
// run's, the numbers that fail their check, why the report was not saved) on
// `erros`, the summary of a written declaration and the report's path on
// `saida`. Returns the exit status (CodigoSaida).
int relatarDeclaracao(const DeclaracaoCli& declaracao, QTextStream& saida, QTextStream& erros);

}  // namespace m10
