/*
 * Checks that a file's first bytes are the first record's fixed text followed by digits filling
 * its date field, with widths and positions taken from the layout.
 */
#include "declaration/execucao/InicioDeclaracao.h"

#include "declaration/ficheiro/DesenhoDeclaracao.h"

#include <algorithm>

namespace m10 {

bool comecaComoDeclaracao(QByteArrayView inicio)
{
    // The first record's first two fields, as the layout has them.
    constexpr const DesenhoCampo& fixo = desenho::Registo001[0];
    constexpr const DesenhoCampo& data = desenho::Registo001[1];
    // Fails the build if the layout moves these fields away from the start, where this check
    // looks.
    static_assert(fixo.conteudo == ConteudoCampo::Fixo && fixo.primeira == 1);
    static_assert(data.conteudo == ConteudoCampo::DataGravacao && data.primeira == fixo.largura + 1);

    const QByteArrayView texto(fixo.fixo.data(), fixo.largura);
    if (inicio.size() < fixo.largura + data.largura || !inicio.startsWith(texto)) return false;
    const QByteArrayView digitos = inicio.sliced(fixo.largura, data.largura);
    return std::all_of(digitos.begin(), digitos.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace m10
