#pragma once

#include <QString>
#include <QStringList>

namespace m10 {

// Databases named on the command line, compared as the server compares
// names (case and trailing blanks ignored; a leading blank makes another
// name). Each returns the message refusing them, or the empty text.

// --base-dados given twice: its employees would be declared twice.
QString recusaBasesRepetidas(const QStringList& bases);

// --excluir given twice, or naming a database also given with --base-dados.
QString recusaExcluidas(const QStringList& excluidas, const QStringList& bases);

// A name of --excluir that the server does not list exactly so: nothing is
// left out by a guess. The message names the listed spelling, when it differs
// only in case or trailing blanks.
QString recusaExcluidasDoServidor(const QStringList& excluidas, const QStringList& listadas);

}  // namespace m10
