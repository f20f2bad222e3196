#pragma once

#include "declaration/Ano.h"
#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

// Values the declaration and the batch read alike from their options; a
// mistake is a failure of origin Utilizacao with the message to show.

// --ano.
Resultado<Ano> lerOpcaoAno(const QString& valor);

// --tempo-limite: whole seconds within the range the settings allow.
Resultado<int> lerOpcaoTempoLimite(const QString& valor);

// --base-dados given twice (by any case or blanks around it): its employees
// would be declared twice. The message, or the empty text.
QString recusaBasesRepetidas(const QStringList& bases);

}  // namespace m10
