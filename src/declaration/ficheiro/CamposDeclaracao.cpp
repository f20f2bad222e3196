/*
 * Maps the four company parameters of CampoDeclaracao to CamposDeclaracao's members. One template
 * serves both const and non-const access, and that map is used for reading, setting and listing
 * the missing parameters.
 */
#include "declaration/ficheiro/CamposDeclaracao.h"

namespace m10 {
namespace {

// Where a company parameter is kept; null for the year and the file.
template <typename Campos>
auto* membroParametro(Campos& campos, CampoDeclaracao parametro)
{
    switch (parametro) {
        case CampoDeclaracao::Nif:
            return &campos.nif;
        case CampoDeclaracao::RepFinancas:
            return &campos.repFinancas;
        case CampoDeclaracao::NifToc:
            return &campos.nifToc;
        case CampoDeclaracao::NifRepLegal:
            return &campos.nifRepLegal;
        case CampoDeclaracao::Ano:
        case CampoDeclaracao::Ficheiro:
            break;
    }
    // This is a null pointer of the members' own type, const or not, so both callers test it the
    // same way.
    return decltype(&campos.nif){};
}

}  // namespace

QString valorParametro(const CamposDeclaracao& campos, CampoDeclaracao parametro)
{
    const QString* valor = membroParametro(campos, parametro);
    return valor ? *valor : QString();
}

void definirParametro(CamposDeclaracao& campos, CampoDeclaracao parametro, const QString& valor)
{
    // Ano and Ficheiro give null, so nothing is written.
    if (QString* membro = membroParametro(campos, parametro)) *membro = valor;
}

QStringList parametrosEmFalta(const CamposDeclaracao& campos)
{
    QStringList mensagens;
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        // Messages follow ParametrosEmpresa's order; a filled parameter adds none.
        if (valorParametro(campos, parametro).isEmpty())
            mensagens.append(definicaoCampo(parametro).mensagemEmFalta.toString());
    }
    return mensagens;
}

}  // namespace m10
