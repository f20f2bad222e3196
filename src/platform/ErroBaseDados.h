#pragma once

#include "declaration/Resultado.h"

#include <QSqlError>

namespace m10 {

// A driver's error as a Falha: the database's own error number and the lead
// followed by the database's own text, without the driver's "[...]" tags.
Falha FalhaBaseDados(const QSqlError& erro, const QString& introducao);

}  // namespace m10
