/*
 * Fills the four company parameter fields from the Empresa record with numreg 1, or empties them.
 * LerParametros reads that record once, then walks Parametros and copies each column only into a
 * field that is still empty. LimpaParametros empties the same fields.
 */
#include "declaration/LerParametros.h"

#include <array>

namespace m10 {
namespace {

struct ParametroEmpresa {
    int indice;
    QStringView coluna;
};

// Each field index paired with the Empresa column that fills it; both functions walk this one
// list.
constexpr std::array<ParametroEmpresa, 4> Parametros{{
    {2, u"NumContr"},
    {3, u"repfin"},
    {4, u"NifToc"},
    {5, u"NifRepL"},
}};

}  // namespace

Estado LerParametros(FonteDados& bd, CamposParametros& campos)
{
    const Resultado<Registos> empresa = bd.Consultar(QStringLiteral("Select * from Empresa where numreg=1"));
    if (!empresa) {
        return Falha{empresa.falha().numero,
                     QStringLiteral("Não foi possível ler os dados da empresa (tabela Empresa). ") +
                         empresa.falha().descricao,
                     empresa.falha().causa};
    }
    // A missing company record leaves every field untouched and is not a failure.
    if (empresa->ContagemRegistos() <= 0) return {};

    // A value the user typed, or one an earlier company proposed, is never
    // replaced: only a field whose text is exactly empty takes the column.
    for (const ParametroEmpresa& parametro : Parametros) {
        if (!campos.valorCampo(parametro.indice).isEmpty()) continue;
        const Resultado<ValorBd> valor = empresa->Valor(parametro.coluna);
        if (!valor) return valor.falha();
        // A column that is neither text nor number, or is NULL, ends with a failure, while fields
        // set earlier in this loop keep their new values.
        if (valor->tipo() == ValorBd::Tipo::Outro) {
            return Falha{0, QStringLiteral("A coluna %1 do registo da empresa (tabela Empresa, numreg 1) não é "
                                           "texto nem número (%2).")
                                .arg(parametro.coluna, valor->nomeTipo())};
        }
        if (valor->nulo()) {
            return Falha{0,
                         QStringLiteral("A coluna %1 do registo da empresa (tabela Empresa, numreg 1) está "
                                        "vazia.")
                             .arg(parametro.coluna)};
        }
        campos.definirCampo(parametro.indice, valor->emTextoInteiro());
    }
    return {};
}

void LimpaParametros(CamposParametros& campos)
{
    for (const ParametroEmpresa& parametro : Parametros) campos.definirCampo(parametro.indice, QString());
}

}  // namespace m10
