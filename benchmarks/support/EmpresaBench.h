#pragma once

#include <QString>

namespace m10 {

// A payroll company for the benchmarks at `caminho`: `funcionarios` employees
// with `linhas` movement rows each in 2024 (twenty codes in turn, amounts of
// two decimals), its company record and the application code.
bool criarEmpresaBench(const QString& caminho, int funcionarios, int linhas);

}  // namespace m10
