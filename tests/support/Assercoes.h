/*
 * Two GoogleTest helpers: one checks that a text contains a part and prints both texts when it
 * does not, the other gives a failed state's description.
 */
#pragma once

// GoogleTest assertions over the program's texts and failures.

#include "declaration/Resultado.h"

#include <QString>

#include <gtest/gtest.h>

namespace m10::teste {

inline ::testing::AssertionResult contem(const QString& texto, const QString& parte)
{
    if (texto.contains(parte)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "\"" << texto.toStdString() << "\" does not contain \"" << parte.toStdString() << "\"";
}

inline QString descricaoFalha(const Estado& estado)
{
    // Empty when the state is ok.
    return estado.ok() ? QString() : estado.falha().descricao;
}

}  // namespace m10::teste
