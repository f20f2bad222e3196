/*
 * Creates a "..." button in the controls' font that re-emits each click as Clicado carrying its
 * stored index.
 */
#include "controls/BotaoPequeno.h"

#include "controls/FonteControlos.h"

namespace m10 {

BotaoPequeno::BotaoPequeno(int indice, QWidget* parent)
    : QPushButton(QStringLiteral("..."), parent), indice_(indice)
{
    setFont(fonteControlos());
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, [this] { emit Clicado(indice_); });
}

}  // namespace m10
