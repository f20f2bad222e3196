#pragma once

#include "declaration/ficheiro/CampoDeclaracao.h"

#include <array>
#include <cstddef>

namespace m10 {

// The field of the declaration each `Campo` control of the main window holds,
// by control number: the one place where the window's numbering meets the
// core's names.
inline constexpr std::array<CampoDeclaracao, 6> CamposJanela{
    CampoDeclaracao::Ano,         CampoDeclaracao::Ficheiro, CampoDeclaracao::Nif,
    CampoDeclaracao::RepFinancas, CampoDeclaracao::NifToc,   CampoDeclaracao::NifRepLegal,
};

// The number of the control that holds a field.
constexpr std::size_t numeroCampo(CampoDeclaracao campo)
{
    std::size_t numero = 0;
    while (numero + 1 < CamposJanela.size() && CamposJanela[numero] != campo) ++numero;
    return numero;
}

}  // namespace m10
