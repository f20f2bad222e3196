#pragma once

#include "declaration/Resultado.h"
#include "platform/motores/DescricaoLigacao.h"

#include <QString>

namespace m10 {

// The ODBC connection string for a SQL Server database, written by the rules
// of the driver the description names (its family: SQL Server's own drivers
// or FreeTDS), whatever the system. A value the driver (or the driver manager
// in front of it) cannot carry intact, or an encryption it cannot give, is a
// failure, never truncated or passed on. Where the driver would find a named
// instance's port slowly, the port is asked here, within the login timeout.
Resultado<QString> textoLigacaoOdbc(const DescricaoLigacao& descricao);

}  // namespace m10
