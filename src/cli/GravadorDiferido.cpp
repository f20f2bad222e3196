/*
 * Gravar only keeps the latest path and content in memory, replacing any earlier ones. Concluir
 * writes them through the real writer once and then forgets them.
 */
#include "cli/GravadorDiferido.h"

namespace m10 {

Estado GravadorDiferido::Gravar(const QString& caminho, const QByteArray& conteudo)
{
    pendente_ = Pendente{caminho, conteudo};
    return {};
}

Estado GravadorDiferido::Concluir()
{
    if (!pendente_) return {};
    const Pendente pendente = std::move(*pendente_);
    pendente_.reset();
    return destino_.Gravar(pendente.caminho, pendente.conteudo);
}

}  // namespace m10
