#pragma once

#include <QPushButton>

namespace m10 {

// The small "..." button beside a field. It belongs to an indexed group of
// buttons (`btFx`) and reports its index when clicked.
class BotaoPequeno : public QPushButton {
    Q_OBJECT
public:
    explicit BotaoPequeno(int indice, QWidget* parent = nullptr);

signals:
    void Clicado(int indice);

private:
    int indice_;
};

}  // namespace m10
