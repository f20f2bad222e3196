#pragma once

#include "declaration/Falha.h"

namespace m10 {

// Exit statuses of modelo10-cli.
enum CodigoSaida : int {
    SaidaEscrito = 0,        // the declaration file was written
    SaidaNenhumaValida = 1,  // no chosen database is a payroll database of this system: nothing written
    SaidaUtilizacao = 2,     // wrong command or values
    SaidaFalha = 3,          // connecting, reading or writing failed
    SaidaProblemas = 4,      // verificar: the file has problems
};

// The exit status a failure ends the command with: a usage mistake is the
// user's to mend (2); anything else failed on the way (3).
int estadoSaida(const Falha& falha);

}  // namespace m10
