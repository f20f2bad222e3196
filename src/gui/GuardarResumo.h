#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QWidget>

#include <functional>

namespace m10 {

// Asks where to save a report, PDF or CSV by the type chosen, proposing
// `nome` in `pastaInicial`, and saves it there with `gravar`. A name that is
// refused (the file there is not an earlier report, the folder cannot be
// written, ...) is told in an error box saying why, and the chooser opens
// again on it, until a report is saved or the clerk cancels. The path
// saved, or empty when cancelled.
QString guardarResumo(QWidget* pai, const QString& pastaInicial, const QString& nome,
                      const std::function<Estado(const QString& caminho)>& gravar);

}  // namespace m10
