#include "platform/ficheiros/TipoFicheiroGravado.h"

#include "declaration/execucao/InicioDeclaracao.h"

namespace m10 {

TipoFicheiroGravado tipoDeclaracao()
{
    // Empty: what a file chooser or a script that reserves the name leaves.
    return {QStringLiteral("o ficheiro"), QStringLiteral("uma declaração"),
            QStringLiteral("um ficheiro de declaração"), true, comecaComoDeclaracao};
}

}  // namespace m10
