#pragma once

// Where the tests find the programs built beside them.

#include <QString>

namespace m10::teste {

// `nome` without the suffix the platform gives executables.
inline QString caminhoPrograma(const char* nome)
{
    return QStringLiteral(M10_BIN_DIR "/") + QString::fromLatin1(nome) + QStringLiteral(M10_SUFIXO_EXE);
}

}  // namespace m10::teste
