#pragma once

#include <QStringView>

#include <array>

namespace m10 {

// The six fields of a declaration, as the core names them. The window numbers
// its controls its own way and maps them to these.
enum class CampoDeclaracao { Ano, Ficheiro, Nif, RepFinancas, NifToc, NifRepLegal };

// The four company parameters, in the order they are read and checked.
inline constexpr std::array<CampoDeclaracao, 4> ParametrosEmpresa{
    CampoDeclaracao::Nif, CampoDeclaracao::RepFinancas, CampoDeclaracao::NifToc,
    CampoDeclaracao::NifRepLegal};

// Everything the program knows of one of the six fields, in one place: the
// window, the command line, the company-record reading, the file and the
// summaries all take it from here.
struct DefinicaoCampo {
    CampoDeclaracao campo;
    QStringView rotulo;           // the label on the window
    QStringView nome;             // its full name in summaries, reports and warnings
    QStringView dica;             // the window's tooltip
    int comprimento;              // the field's maximum length
    QStringView colunaEmpresa;    // column of Empresa that proposes it; empty: none
    QStringView mensagemEmFalta;  // names it when a run finds it empty; empty: never
};

// The six fields in the order the window shows them and a run checks them.
const std::array<DefinicaoCampo, 6>& definicoesCampos();

const DefinicaoCampo& definicaoCampo(CampoDeclaracao campo);

}  // namespace m10
