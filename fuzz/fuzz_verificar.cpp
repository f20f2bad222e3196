// Any bytes as a declaration file to check: a clerk may point the check at
// any file at all. The file is read in pieces, so the same bytes fed in
// pieces of another size must be judged exactly as when fed whole.

#include "declaration/verificacao/VerificacaoDeclaracao.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>

using namespace m10;

namespace {

bool iguais(const ProblemaDeclaracao& a, const ProblemaDeclaracao& b)
{
    return a.linha == b.linha && a.texto == b.texto && a.aviso == b.aviso;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArrayView conteudo(dados, static_cast<qsizetype>(tamanho));
    // A piece size of 1 to 64 bytes, taken from the input so that every
    // size, a line split anywhere included, is met.
    const qsizetype pedaco = tamanho == 0 ? 1 : 1 + dados[tamanho - 1] % 64;
    for (const bool estrito : {false, true}) {
        const VerificacaoDeclaracao v = verificarDeclaracao(conteudo, estrito);
        for (const ProblemaDeclaracao& p : v.problemas) {
            if (p.linha < 1 || p.texto.isEmpty()) std::abort();
        }
        if (v.funcionarios < 0 || v.problemas.size() > MaximoProblemasListados) std::abort();

        QList<ProblemaDeclaracao> problemas;
        VerificadorDeclaracao verificador(estrito, [&](const ProblemaDeclaracao& p) { problemas.append(p); });
        for (qsizetype i = 0; i < conteudo.size(); i += pedaco) {
            if (!verificador.acrescentar(conteudo.sliced(i, std::min(pedaco, conteudo.size() - i)))) break;
        }
        const VerificacaoDeclaracao aos = verificador.concluir();
        if (aos.erros != v.erros || aos.avisos != v.avisos || aos.funcionarios != v.funcionarios ||
            aos.totais != v.totais || aos.totaisCompletos != v.totaisCompletos ||
            aos.naoEDeclaracao != v.naoEDeclaracao || problemas.size() != v.problemas.size())
            std::abort();
        for (qsizetype i = 0; i < problemas.size(); ++i) {
            if (!iguais(problemas[i], v.problemas[i])) std::abort();
        }
    }
    return 0;
}
