/*
 * Holds the six field definitions in one compile-time table whose order matches CampoDeclaracao. A
 * static_assert checks that order, so definicaoCampo can index the table by the enum's value.
 */
#include "declaration/ficheiro/CampoDeclaracao.h"

namespace m10 {
namespace {

using C = CampoDeclaracao;

constexpr std::array<DefinicaoCampo, 6> Definicoes{{
    {C::Ano, u"Ano", u"Ano", u"Ano da Declaração.", 4, {}, {}},
    {C::Ficheiro,
     u"Ficheiro",
     u"Ficheiro",
     u"Ficheiro a ser gerado correspondente ao Modelo 10.",
     200,
     {},
     u"Deve selecionar um ficheiro!"},
    {C::Nif, u"NIF", u"NIF da empresa", u"NIF.", 9, u"NumContr", u"Deve introduzir o NIF!"},
    {C::RepFinancas, u"Rep.Finanças", u"Repartição de Finanças", u"Repartição de Finanças.", 4, u"repfin",
     u"Deve introduzir a Repartição de Finanças!"},
    {C::NifToc, u"NIF TOC", u"NIF do TOC", u"NIF do TOC.", 9, u"NifToc", u"Deve introduzir o NIF do TOC!"},
    {C::NifRepLegal, u"NIF Rep.Legal", u"NIF do Representante Legal", u"NIF do Representante Legal.", 9,
     u"NifRepL", u"Deve introduzir o NIF do Representante Legal!"},
}};

// definicaoCampo looks a field up by its place.
constexpr bool porOrdem()
{
    for (std::size_t i = 0; i < Definicoes.size(); ++i) {
        // Any entry out of place makes the static_assert below stop the build.
        if (static_cast<std::size_t>(Definicoes[i].campo) != i) return false;
    }
    return true;
}
static_assert(porOrdem());

}  // namespace

const std::array<DefinicaoCampo, 6>& definicoesCampos()
{
    return Definicoes;
}

const DefinicaoCampo& definicaoCampo(CampoDeclaracao campo)
{
    // There is no range check: the enum's value is the index, which is valid for each of its six
    // values.
    return Definicoes[static_cast<std::size_t>(campo)];
}

}  // namespace m10
