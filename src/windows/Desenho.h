#pragma once

#include <QFont>
#include <QRect>

namespace m10 {

// Positions are kept in twips, as the windows were drawn; at 96 dots per inch
// a pixel is 15 twips, and Qt scales the whole window on denser screens.
constexpr int TwipsPorPixel = 15;

constexpr int emPixeis(int twips)
{
    return twips / TwipsPorPixel;
}

inline QRect emPixeis(int esquerda, int topo, int largura, int altura)
{
    return {emPixeis(esquerda), emPixeis(topo), emPixeis(largura), emPixeis(altura)};
}

// The windows' labels and titles; another sans serif where Verdana is missing.
inline QFont fonteVerdana(qreal pontos)
{
    QFont fonte(QStringLiteral("Verdana"));
    fonte.setStyleHint(QFont::SansSerif);
    fonte.setPointSizeF(pontos);
    return fonte;
}

}  // namespace m10
