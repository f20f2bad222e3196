#pragma once

#include "declaration/Falha.h"

#include <QString>

namespace m10 {

// The operating system's error code of the last call that failed (errno, or
// GetLastError on Windows). Cleared before a call, read at once after it.
void limparErroSistema();
int ultimoErroSistema();

// Why a file operation failed, in Portuguese, from the system's code: the
// system's own text is English, and "Unknown error" tells a clerk nothing.
QString razaoErroSistema(int codigo);

// A file operation's failure from the system's code: that reason, and the
// code as its number.
Falha falhaSistema(qint64 codigo);

// Why the file at `caminho` could not be opened or read, in Portuguese. A
// folder is refused by Qt itself, with no system code to go by.
QString razaoFalhaLeitura(const QString& caminho, int codigo);

}  // namespace m10
