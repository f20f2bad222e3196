#pragma once

#include <QFont>
#include <QRect>

namespace m10 {

// Positions are kept in twips, as the windows were drawn; at 96 dots per inch
// a pixel is 15 twips, and Qt scales the whole window on denser screens.
constexpr int TwipsPorPixel = 15;

constexpr int EmPixeis(int twips)
{
    return twips / TwipsPorPixel;
}

inline QRect EmPixeis(int esquerda, int topo, int largura, int altura)
{
    return {EmPixeis(esquerda), EmPixeis(topo), EmPixeis(largura), EmPixeis(altura)};
}

// The windows' labels and titles; another sans serif where Verdana is missing.
inline QFont Verdana(qreal pontos)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    return fonte;
}

}  // namespace m10
