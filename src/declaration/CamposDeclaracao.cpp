#include "declaration/CamposDeclaracao.h"

#include <algorithm>

namespace m10 {

const QString& ValorCampo(const CamposDeclaracao& campos, int indice)
{
    switch (indice) {
        case 0: return campos.ano;
        case 1: return campos.ficheiro;
        case 2: return campos.nif;
        case 3: return campos.repFinancas;
        case 4: return campos.nifToc;
        default: return campos.nifRepLegal;
    }
}

const std::array<CampoObrigatorio, 5>& CamposObrigatorios()
{
    static const std::array<CampoObrigatorio, 5> campos{{
        {1, u"Deve selecionar um ficheiro!"},
        {2, u"Deve introduzir o NIF!"},
        {3, u"Deve introduzir a Repartição de Finanças!"},
        {4, u"Deve introduzir o NIF do TOC!"},
        {5, u"Deve introduzir o NIF do Representante Legal!"},
    }};
    return campos;
}

Estado VerificarAno(const QString& ano)
{
    const bool quatroAlgarismos =
        ano.size() == 4 && std::all_of(ano.cbegin(), ano.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (!quatroAlgarismos) return Falha{0, QStringLiteral("O ano \"%1\" não tem 4 algarismos.").arg(ano)};
    return {};
}

}  // namespace m10
