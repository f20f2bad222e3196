/*
 * Every call fails with code 0, saying SQL Server connection is unavailable.
 */
#include "platform/TextoLigacaoOdbc.h"

namespace m10 {

Resultado<QString> TextoLigacaoOdbc(const ParametrosOdbc&)
{
    return Falha{0, QStringLiteral("Ligação a SQL Server ainda não disponível.")};
}

}  // namespace m10
