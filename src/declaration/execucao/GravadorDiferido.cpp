/*
 * Defers a run's write: the real saver reserves the path at once, writes are only kept, and
 * concluir sends the last through before releasing the reservation.
 */
#include "declaration/execucao/GravadorDiferido.h"

namespace m10 {

Resultado<std::unique_ptr<ReservaFicheiro>> GravadorDiferido::reservar(const QString& caminho)
{
    auto reserva = destino_.reservar(caminho);
    if (!reserva) return reserva.falha();
    reserva_ = std::move(*reserva);
    // The run holds an empty reservation; releasing it frees nothing.
    return std::make_unique<ReservaFicheiro>();
}

Estado GravadorDiferido::gravar(const QString& caminho, const QByteArray& conteudo)
{
    pendente_ = Pendente{caminho, conteudo};
    return {};
}

Estado GravadorDiferido::concluir()
{
    if (!pendente_) return {};
    const Pendente pendente = std::move(*pendente_);
    pendente_.reset();
    const Estado gravado = destino_.gravar(pendente.caminho, pendente.conteudo);
    reserva_.reset();
    return gravado;
}

}  // namespace m10
