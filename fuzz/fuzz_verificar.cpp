// Any bytes as a declaration file to check: a clerk may point the check at
// any file at all. The file is also fed in pieces, as the command reads it,
// and must come to the same.

#include "declaration/VerificacaoDeclaracao.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace m10;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArrayView conteudo(dados, static_cast<qsizetype>(tamanho));
    for (const bool estrito : {false, true}) {
        const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, estrito);
        if (v.problemas.size() > MaximoProblemasListados) std::abort();
        for (const ProblemaDeclaracao& p : v.problemas) {
            if (p.linha < 1 || p.texto.isEmpty()) std::abort();
        }
        if (v.funcionarios < 0) std::abort();

        // Pieces of a size the input chooses, from 1 to 256 bytes.
        const qsizetype pedaco = tamanho == 0 ? 1 : 1 + dados[0];
        QList<ProblemaDeclaracao> problemas;
        VerificadorDeclaracao verificador(estrito, [&](const ProblemaDeclaracao& p) { problemas.append(p); });
        for (qsizetype i = 0; i < conteudo.size(); i += pedaco) {
            if (!verificador.acrescentar(conteudo.sliced(i, std::min(pedaco, conteudo.size() - i)))) break;
        }
        const VerificacaoDeclaracao emPedacos = verificador.concluir();
        if (emPedacos.erros != v.erros || emPedacos.avisos != v.avisos ||
            problemas.size() != v.problemas.size())
            std::abort();
        for (qsizetype i = 0; i < problemas.size(); ++i) {
            if (problemas[i].linha != v.problemas[i].linha || problemas[i].texto != v.problemas[i].texto)
                std::abort();
        }
    }
    return 0;
}
