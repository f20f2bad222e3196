#pragma once

#include <QDate>

namespace m10 {

// Today's local date; tests set it.
class Relogio {
public:
    virtual ~Relogio() = default;
    virtual QDate hoje() const = 0;
};

class RelogioSistema final : public Relogio {
public:
    QDate hoje() const override { return QDate::currentDate(); }
};

}  // namespace m10
