#pragma once

#include "declaration/Resultado.h"

#include <QString>

#include <chrono>
#include <optional>

namespace m10 {

// A failure as an engine reported it: what kind, the engine's own number
// (when it gave one) and its own text.
struct ErroMotor {
    Causa causa = Causa::Outra;
    std::optional<qint64> numero;
    QString texto;
};

// The failure as it reaches the user: the lead, what happened in Portuguese,
// then the engine's own text without the driver's "[...]" tags. `limite` is
// the time limit a TempoEsgotado refers to.
Falha falhaBaseDados(const ErroMotor& erro, const QString& introducao, std::chrono::seconds limite = {});

}  // namespace m10
