#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace m10 {

// Asks for the folder of a batch's declarations, opening on `pastaInicial`,
// and judges it at once, not after every database is read: what is no
// folder, or one that cannot take the files, is told through `avisar`.
// Empty when cancelled or refused.
QString escolherPastaLote(QWidget* janela, const QString& pastaInicial,
                          const std::function<void(const QString&)>& avisar);

}  // namespace m10
