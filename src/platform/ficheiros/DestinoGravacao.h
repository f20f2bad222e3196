#pragma once

#include "declaration/Resultado.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"

#include <QString>
#include <QStringList>

namespace m10 {

// "Não foi possível gravar o ficheiro "PATH": " followed by the reason;
// `objeto` names what was to be written in place of "o ficheiro".
Falha falhaGravar(const QString& caminho, const QString& razao,
                  const QString& objeto = QStringLiteral("o ficheiro"));

// Whether a file of kind `tipo` may replace what is at `caminho`: nothing, or
// a regular file (a symbolic link to one counts as that file) that is
// writable, is none of `basesDados` (the database files of the run's server)
// and already is one of that kind by its first bytes, in a folder where a file
// can be written. Anything else (a text, a report, a database, a folder, a
// FIFO, a socket, a device, a broken or looping link, a missing or read-only
// folder) is refused, said what it looks like, and left as it is.
Estado verificarDestino(const QString& caminho, const TipoFicheiroGravado& tipo,
                        const QStringList& basesDados);

// Why a new file cannot be written in the folder `pasta` (read-only, or a
// file cannot be made there; said with the folder's name); empty when it can.
QString razaoPastaSemEscrita(const QString& pasta);

// Why an existing folder cannot take a batch's declarations, in the words
// the window and the command line both say it; empty when it can.
QString recusaPastaDeclaracoes(const QString& pasta);

// The file a path names, through symbolic links and with its folder's real
// path, so that two names of one file are one file (also when it does not
// exist yet).
QString ficheiroReal(const QString& caminho);

}  // namespace m10
