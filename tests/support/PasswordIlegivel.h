#pragma once

#include "platform/definicoes/ProtecaoPassword.h"

#include <QByteArray>
#include <QString>

namespace m10::teste {

// A password stored under the user's key that no user of any computer can
// open (no protected value is made of these bytes): what another user's
// password, or this one's after a reset, is to the program.
inline QString passwordIlegivel()
{
    QByteArray bytes;
    for (int i = 1; i <= 64; ++i) bytes.append(static_cast<char>(i));
    return MarcaChaveUtilizador.toString() + QString::fromLatin1(bytes.toBase64());
}

}  // namespace m10::teste
