#include "cli/CodigoSaida.h"

namespace m10 {

int estadoSaida(const Falha& falha)
{
    return falha.origem == Origem::Utilizacao ? SaidaUtilizacao : SaidaFalha;
}

}  // namespace m10
