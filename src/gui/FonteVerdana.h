#pragma once

#include <QFont>

namespace m10 {

// The windows' labels and titles; another sans serif where Verdana is missing.
inline QFont fonteVerdana(qreal pontos)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    return fonte;
}

}  // namespace m10
