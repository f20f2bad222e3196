#pragma once

#include "declaration/EscritorDeclaracao.h"

namespace m10 {

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a failure leaves the previous file untouched and never
// a partial one. A read-only target is refused and left as it was.
class GravadorFicheiroAtomico final : public GravadorFicheiro {
public:
    Estado Gravar(const QString& caminho, const QByteArray& conteudo) override;
};

}  // namespace m10
