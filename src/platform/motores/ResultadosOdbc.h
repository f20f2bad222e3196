#pragma once

#include "declaration/execucao/LinhasConsulta.h"
#include "platform/motores/ChamadasOdbc.h"

#include <optional>

namespace m10 {

// Reads the current result of a statement, of `numeroColunas` columns, whole
// into `registos`: each value as its column's type carries it exactly (text
// in pieces however long, decimals as their text), or a failure naming the
// column, never a shorter or empty value.
std::optional<ErroMotor> lerResultado(SQLHSTMT instrucao, SQLSMALLINT numeroColunas,
                                      LinhasConsulta& registos);

}  // namespace m10
