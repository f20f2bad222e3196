/*
 * Describes the six declaration fields in one table. Each row ties an index to its member of
 * CamposDeclaracao, its labels, its length and its missing-value message. valorCampo reads or
 * writes a field by index through the row's member pointer, and parametrosEmFalta walks the same
 * rows to list the parameters left empty.
 */
#include "declaration/CamposDeclaracao.h"

#include <algorithm>

namespace m10 {

const std::array<DefinicaoCampo, 6>& definicoesCampos()
{
    using C = CamposDeclaracao;
    // Each row's first value must equal its position in the array, because parametrosEmFalta
    // passes that number to valorCampo, which indexes the array by it.
    static const std::array<DefinicaoCampo, 6> campos{{
        {0, &C::ano, u"Ano", u"Ano", u"Ano da Declaração.", 4, {}, {}},
        {1,
         &C::ficheiro,
         u"Ficheiro",
         u"Ficheiro",
         u"Ficheiro a ser gerado correspondente ao Modelo 10.",
         200,
         {},
         u"Deve selecionar um ficheiro!"},
        {2, &C::nif, u"NIF", u"NIF da empresa", u"NIF.", 9, u"NumContr", u"Deve introduzir o NIF!"},
        {3, &C::repFinancas, u"Rep.Finanças", u"Repartição de Finanças", u"Repartição de Finanças.", 4,
         u"repfin", u"Deve introduzir a Repartição de Finanças!"},
        {4, &C::nifToc, u"NIF TOC", u"NIF do TOC", u"NIF do TOC.", 9, u"NifToc",
         u"Deve introduzir o NIF do TOC!"},
        {5, &C::nifRepLegal, u"NIF Rep.Legal", u"NIF do Representante Legal", u"NIF do Representante Legal.",
         9, u"NifRepL", u"Deve introduzir o NIF do Representante Legal!"},
    }};
    return campos;
}

const QString& valorCampo(const CamposDeclaracao& campos, int indice)
{
    // at() throws std::out_of_range for an index outside 0 to 5.
    return campos.*definicoesCampos().at(static_cast<size_t>(indice)).membro;
}

QString& valorCampo(CamposDeclaracao& campos, int indice)
{
    return campos.*definicoesCampos().at(static_cast<size_t>(indice)).membro;
}

Estado verificarAno(const QString& ano)
{
    const bool quatroAlgarismos = ano.size() == 4 && std::all_of(ano.cbegin(), ano.cend(), [](QChar c) {
                                      return c >= u'0' && c <= u'9';
                                  });
    if (!quatroAlgarismos)
        return Falha{Origem::Dados, QStringLiteral("O ano \"%1\" não tem 4 algarismos.").arg(ano)};
    return {};
}

bool anoNoIntervalo(const QString& ano)
{
    if (!verificarAno(ano)) return false;
    const int valor = ano.toInt();
    // A text that is not four digits counts as out of range before its value is compared.
    return valor >= AnoMinimo && valor <= AnoMaximo;
}

QStringList parametrosEmFalta(const CamposDeclaracao& campos)
{
    QStringList mensagens;
    for (const DefinicaoCampo& campo : definicoesCampos()) {
        // Only rows from PrimeiroParametro on are checked, and each empty one adds its message in
        // table order.
        if (campo.indice >= PrimeiroParametro && valorCampo(campos, campo.indice).isEmpty())
            mensagens.append(campo.mensagemEmFalta.toString());
    }
    return mensagens;
}

}  // namespace m10
