#pragma once

#include "cli/AmbienteCli.h"
#include "declaration/Resultado.h"

#include <QStringList>
#include <QTextStream>

namespace m10 {

// Runs modelo10-cli with its whole argument list (the program's name first):
// the first argument names the subcommand, or the declaration runs when it
// names none. Messages go to `erros`, the summary to `saida`. Returns the
// exit status (CodigoSaida).
int executarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente);

// Reads and checks the whole argument list as executarLinhaComandos does,
// and runs nothing: a mistake is the failure (origin Utilizacao) it would show.
Estado lerLinhaComandos(const QStringList& argumentos);

}  // namespace m10
