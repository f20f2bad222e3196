#pragma once

#include "declaration/ficheiro/CampoDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <array>
#include <span>
#include <string_view>

namespace m10 {

// The Modelo 10 record layout, written once: the writer lays records out by
// it and the file check reads them back by it. Every record is one line of
// LarguraRegisto characters and CR LF.

inline constexpr int LarguraRegisto = 172;
// A tax number's characters, in the records and in the payroll.
inline constexpr int LarguraNif = 9;

// What a field of a record holds.
enum class ConteudoCampo {
    Fixo,              // `fixo`, exactly
    Espacos,           // spaces only
    Zeros,             // zeros only
    DataGravacao,      // the date of writing, AAAAMMDD
    Ano,               // the declared year, its four digits
    ParametroEmpresa,  // the company value `parametro`: left-aligned, filled with spaces, cut at the width
    NumeroRegisto,     // the record's place among its kind (the employee slot), zero-filled
    NifFuncionario,    // the employee's tax number, exactly
    Montante,          // the employee's amount of `coluna`, in cents
    Total,             // the company's total of `coluna`, in cents
    Contagem,          // the number of employees plus `maisFuncionarios`, zero-filled
};

// One field: where it stands and what it holds.
struct DesenhoCampo {
    ConteudoCampo conteudo;
    int primeira;  // its first column, counted from 1
    int largura;
    std::string_view fixo = {};
    CampoDeclaracao parametro = CampoDeclaracao::Nif;
    Coluna coluna = Coluna::Rendimentos;
    int maisFuncionarios = 0;
};

// One record: its type code (its first three characters), whether there is
// one per employee, and its fields from column 1 to the last.
struct DesenhoRegisto {
    std::string_view tipo;
    bool porFuncionario;
    std::span<const DesenhoCampo> campos;
};

// The layout itself. Written in the header so that a walker can take each
// field's place and kind when it is compiled.
namespace desenho {

using C = ConteudoCampo;

constexpr DesenhoCampo fixo(int primeira, std::string_view texto)
{
    return {C::Fixo, primeira, static_cast<int>(texto.size()), texto};
}
constexpr DesenhoCampo espacos(int primeira, int largura)
{
    return {C::Espacos, primeira, largura};
}
constexpr DesenhoCampo zeros(int primeira, int largura)
{
    return {C::Zeros, primeira, largura};
}
constexpr DesenhoCampo parametro(int primeira, int largura, CampoDeclaracao campo)
{
    return {C::ParametroEmpresa, primeira, largura, {}, campo};
}
constexpr DesenhoCampo montante(int primeira, int largura, Coluna coluna)
{
    return {C::Montante, primeira, largura, {}, {}, coluna};
}
constexpr DesenhoCampo total(int primeira, int largura, Coluna coluna)
{
    return {C::Total, primeira, largura, {}, {}, coluna};
}
constexpr DesenhoCampo contagem(int primeira, int largura, int maisFuncionarios)
{
    return {C::Contagem, primeira, largura, {}, {}, {}, maisFuncionarios};
}

inline constexpr DesenhoCampo Registo001[] = {
    fixo(1, "001ASCII12"),
    {C::DataGravacao, 11, 8},
    espacos(19, 154),
};

// The year three times: the first day, the last day, the year alone.
inline constexpr DesenhoCampo Registo002[] = {
    fixo(1, "002DANUAL"), parametro(10, 9, CampoDeclaracao::Nif),
    {C::Ano, 19, 4},      fixo(23, "0101"),
    {C::Ano, 27, 4},      fixo(31, "1231"),
    {C::Ano, 35, 4},      fixo(39, "EUR"),
    espacos(42, 131),
};

// The legal representative comes before the accountant here.
inline constexpr DesenhoCampo Registo003[] = {
    fixo(1, "003"),
    parametro(4, 4, CampoDeclaracao::RepFinancas),
    fixo(8, "000000000000000001000000000"),
    parametro(35, 9, CampoDeclaracao::NifRepLegal),
    parametro(44, 9, CampoDeclaracao::NifToc),
    fixo(53, "  00000000"),
    espacos(63, 110),
};

inline constexpr DesenhoCampo Registo004[] = {
    fixo(1, "0040000000001000000"),
    espacos(20, 153),
};

inline constexpr DesenhoCampo Registo005[] = {
    fixo(1, "005001"),
    espacos(7, 166),
};

// Eleven 13-character positions from column 17; only the seventh and the
// eleventh carry values.
inline constexpr DesenhoCampo RegistoJ01[] = {
    fixo(1, "J01"),
    parametro(4, 9, CampoDeclaracao::Nif),
    {C::Ano, 13, 4},
    zeros(17, 6 * 13),
    total(95, 13, Coluna::Retencoes),
    zeros(108, 3 * 13),
    total(147, 13, Coluna::Quotizacoes),
    espacos(160, 13),
};

inline constexpr DesenhoCampo RegistoJ02[] = {
    fixo(1, "J02"),
    {C::NumeroRegisto, 4, 7},
    {C::NifFuncionario, 11, LarguraNif},
    zeros(20, 20),
    montante(40, 14, Coluna::Rendimentos),
    fixo(54, "H  C "),
    montante(59, 13, Coluna::Retencoes),
    montante(72, 13, Coluna::Contribuicoes),
    zeros(85, 13),
    montante(98, 13, Coluna::Quotizacoes),
    espacos(111, 62),
};

// The one retention total fills three positions.
inline constexpr DesenhoCampo RegistoJ99[] = {
    fixo(1, "J99"),
    total(4, 15, Coluna::Retencoes),
    total(19, 15, Coluna::Retencoes),
    total(34, 15, Coluna::Retencoes),
    total(49, 15, Coluna::Rendimentos),
    zeros(64, 15),
    total(79, 14, Coluna::Contribuicoes),
    zeros(93, 14),
    total(107, 14, Coluna::Quotizacoes),
    contagem(121, 7, 0),
    espacos(128, 45),
};

// Records 004 to 006, and every record but 001 and 999.
inline constexpr DesenhoCampo Registo006[] = {
    fixo(1, "006"),
    contagem(4, 9, 5),
    espacos(13, 160),
};
inline constexpr DesenhoCampo Registo999[] = {
    fixo(1, "999"),
    contagem(4, 9, 7),
    espacos(13, 160),
};

}  // namespace desenho

// The records in file order: 001, 002, 003, 004, 005, J01, one J02 per
// employee, J99, 006 and 999.
inline constexpr std::array<DesenhoRegisto, 10> DesenhoDeclaracao{{
    {"001", false, desenho::Registo001},
    {"002", false, desenho::Registo002},
    {"003", false, desenho::Registo003},
    {"004", false, desenho::Registo004},
    {"005", false, desenho::Registo005},
    {"J01", false, desenho::RegistoJ01},
    {"J02", true, desenho::RegistoJ02},
    {"J99", false, desenho::RegistoJ99},
    {"006", false, desenho::Registo006},
    {"999", false, desenho::Registo999},
}};

namespace desenho {

// What the walkers take for granted: each record's fields follow one another
// from column 1 to the last, it begins with its type code, and the values of
// a fixed size are given that size.
constexpr bool campoCoerente(const DesenhoCampo& campo)
{
    switch (campo.conteudo) {
        case C::Fixo:
            return !campo.fixo.empty();
        case C::DataGravacao:
            return campo.largura == 8;
        case C::Ano:
            return campo.largura == 4;
        case C::NifFuncionario:
            return campo.largura == LarguraNif;
        default:
            return campo.largura > 0;
    }
}

constexpr bool coerente(const std::array<DesenhoRegisto, 10>& registos)
{
    int porFuncionario = 0;
    for (const DesenhoRegisto& registo : registos) {
        if (registo.tipo.size() != 3 || registo.campos.empty()) return false;
        const DesenhoCampo& primeiro = registo.campos.front();
        if (primeiro.conteudo != C::Fixo || primeiro.fixo.substr(0, 3) != registo.tipo) return false;
        int coluna = 1;
        for (const DesenhoCampo& campo : registo.campos) {
            if (campo.primeira != coluna || !campoCoerente(campo)) return false;
            coluna += campo.largura;
        }
        if (coluna != LarguraRegisto + 1) return false;
        if (registo.porFuncionario) ++porFuncionario;
    }
    return porFuncionario == 1;
}

}  // namespace desenho

static_assert(desenho::coerente(DesenhoDeclaracao));

// How many records a declaration of that many employees has.
constexpr qsizetype numeroRegistos(int funcionarios)
{
    qsizetype registos = 0;
    for (const DesenhoRegisto& registo : DesenhoDeclaracao)
        registos += registo.porFuncionario ? funcionarios : 1;
    return registos;
}

}  // namespace m10
