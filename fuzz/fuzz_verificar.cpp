// Any bytes as a declaration file to check: a clerk may point the check at
// any file at all.

#include "declaration/VerificacaoDeclaracao.h"

#include <cstdint>
#include <cstdlib>

using namespace m10;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArrayView conteudo(dados, static_cast<qsizetype>(tamanho));
    for (const bool estrito : {false, true}) {
        const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, estrito);
        for (const ProblemaDeclaracao& p : v.problemas) {
            if (p.linha < 1 || p.texto.isEmpty()) std::abort();
        }
        if (v.funcionarios < 0) std::abort();
    }
    return 0;
}
