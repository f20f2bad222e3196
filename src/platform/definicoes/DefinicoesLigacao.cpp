/*
 * Reads a time limit as whole seconds, ignoring blanks around it.
 */
#include "platform/definicoes/DefinicoesLigacao.h"

namespace m10 {

std::optional<int> lerTempoLimiteConsulta(QStringView texto)
{
    bool numero = false;
    const int segundos = texto.trimmed().toInt(&numero);
    // For example, "0", "3601" or "12s" give nothing.
    if (!numero || segundos < 1 || segundos > TempoLimiteConsultaMaximo) return std::nullopt;
    return segundos;
}

}  // namespace m10
