#include "declaration/CamposDeclaracao.h"

#include <algorithm>

namespace m10 {

Estado VerificarAno(const QString& ano)
{
    const bool quatroAlgarismos =
        ano.size() == 4 && std::all_of(ano.cbegin(), ano.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!quatroAlgarismos) return Falha{0, QStringLiteral("O ano \"%1\" não tem 4 algarismos.").arg(ano)};
    return {};
}

}  // namespace m10
