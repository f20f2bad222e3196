#include "platform/ficheiros/ProtecaoFicheiro.h"

namespace m10 {

// QSaveFile keeps a file's mode itself: nothing to carry.

ProtecaoFicheiro ProtecaoFicheiro::ler(const QString&)
{
    return {};
}

Estado ProtecaoFicheiro::aplicarA(QFileDevice&) const
{
    return {};
}

}  // namespace m10
