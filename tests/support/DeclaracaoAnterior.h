#pragma once

#include <QByteArray>

namespace m10::teste {

// A file that begins as a declaration does (the first record of one written
// on 10 January 2024): what a new declaration may replace.
inline QByteArray declaracaoAnterior()
{
    return QByteArray("001ASCII1220240110") + QByteArray(154, ' ') + "\r\n";
}

}  // namespace m10::teste
