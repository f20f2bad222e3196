#include "declaration/execucao/ConclusaoDiferida.h"

namespace m10 {

std::optional<Falha> concluirDiferida(ResultadoDeclaracao& resultado, GravadorDiferido& diferido,
                                      bool estrito)
{
    switch (resultado.desfecho) {
        case ResultadoDeclaracao::Desfecho::Escrito:
            if (estrito && resultado.avisos.recusaEstrito()) return recusaEstrita(resultado.avisos);
            if (const Estado gravado = diferido.concluir(); !gravado) {
                Falha falha = gravado.falha();
                falha.descricao += u'\n' + TextoNadaGravado;
                return falha;
            }
            return std::nullopt;
        case ResultadoDeclaracao::Desfecho::Falhou:
            // What the databases before the failure gave was kept back, never written.
            resultado.declaradas.clear();
            return std::nullopt;
        default:
            return std::nullopt;
    }
}

}  // namespace m10
