/*
 * Ends a deferred run: only a concluded run goes on to the strict refusal check and then to the
 * kept-back write, whose failure text gains the note that nothing was saved.
 */
#include "declaration/execucao/ConclusaoDiferida.h"

namespace m10 {

std::optional<Falha> concluirDiferida(const ResultadoDeclaracao& resultado, GravadorDiferido& diferido,
                                      bool estrito)
{
    // A run that failed or declared nothing kept nothing back.
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) return std::nullopt;
    if (estrito) {
        // The strict refusal returns before `concluir` is called, so a refused declaration is
        // never written.
        if (std::optional<Falha> recusa = recusaEstrita(resultado.avisos)) return recusa;
    }
    if (const Estado gravado = diferido.concluir(); !gravado) {
        Falha falha = gravado.falha();
        falha.descricao += u'\n' + TextoNadaGravado;
        return falha;
    }
    return std::nullopt;
}

}  // namespace m10
