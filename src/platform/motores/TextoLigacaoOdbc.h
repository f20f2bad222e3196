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
// Where the text names the host and port itself (FreeTDS), they are given in
// `alvo` too, for what must be asked of the same server apart from the driver.
struct AlvoLigacao {
    QString anfitriao;
    int porta = 0;
};
Resultado<QString> textoLigacaoOdbc(const DescricaoLigacao& descricao, AlvoLigacao* alvo = nullptr);

}  // namespace m10
