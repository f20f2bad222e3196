#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace m10 {

// Asks where to save a report, PDF or CSV by the type chosen, starting in
// `pastaInicial`, and saves it there with `gravar`. A report that is not
// saved is told in a box through `avisar`, saying why. The path saved, or
// empty when cancelled or not saved.
QString guardarResumo(QWidget* pai, const QString& pastaInicial,
                      const std::function<Estado(const QString& caminho)>& gravar,
                      const std::function<void(const QString& texto)>& avisar);

}  // namespace m10
