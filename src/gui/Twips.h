#pragma once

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

}  // namespace m10
