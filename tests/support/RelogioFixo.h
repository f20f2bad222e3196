#pragma once

// A clock that always tells the same day, so that files stamped with the
// date of their writing can be compared byte for byte.

#include "declaration/execucao/Relogio.h"

#include <QDate>

namespace m10::teste {

class RelogioFixo final : public Relogio {
public:
    explicit RelogioFixo(QDate dia = QDate(2025, 3, 14)) : data(dia) {}
    QDate hoje() const override { return data; }

    QDate data;
};

}  // namespace m10::teste
