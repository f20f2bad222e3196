#include "controls/FonteControlos.h"

namespace m10 {

QFont fonteControlos()
{
    QFont fonte(QStringLiteral("MS Sans Serif"));
    // Where that face is missing (any machine but Windows) the closest sans
    // serif of the system takes its place.
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(8.25);
    return fonte;
}

}  // namespace m10
