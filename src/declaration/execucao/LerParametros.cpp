/*
 * Fills empty company parameter fields from the Empresa row with numreg 1, or empties them all; a
 * failed query comes back with the table named.
 */
#include "declaration/execucao/LerParametros.h"

namespace m10 {

Estado LerParametros(FonteDados& bd, CamposParametros& campos, ColunaNula nula)
{
    const Resultado<LinhasConsulta> empresa =
        bd.Consultar(QStringLiteral("Select * from Empresa where numreg=1"));
    if (!empresa) {
        return Falha{empresa.falha().origem,
                     QStringLiteral("Não foi possível ler os dados da empresa (tabela Empresa). ") +
                         empresa.falha().descricao,
                     empresa.falha().numero, empresa.falha().causa};
    }
    // With no company row, nothing is filled and no failure is reported; fields stay empty for the
    // caller to judge.
    if (empresa->contagemRegistos() <= 0) return {};

    // A value the user typed, or one an earlier company proposed, is never
    // replaced: only a field whose text is exactly empty takes the column.
    for (const CampoDeclaracao campo : ParametrosEmpresa) {
        const DefinicaoCampo& parametro = definicaoCampo(campo);
        if (!campos.valorCampo(campo).isEmpty()) continue;
        const Resultado<ValorBd> valor = empresa->valor(parametro.colunaEmpresa);
        if (!valor) return valor.falha();
        // A value of another kind fails whatever ColunaNula says.
        if (valor->tipo() == ValorBd::Tipo::Outro) {
            return Falha{Origem::Dados,
                         QStringLiteral("A coluna %1 do registo da empresa (tabela Empresa, numreg 1) não é "
                                        "texto nem número (%2).")
                             .arg(parametro.colunaEmpresa, valor->nomeTipo())};
        }
        if (valor->nulo()) {
            // EmFalta leaves the field empty and goes on to the next parameter.
            if (nula == ColunaNula::EmFalta) continue;
            return Falha{Origem::Dados,
                         QStringLiteral("A coluna %1 do registo da empresa (tabela Empresa, numreg 1) está "
                                        "vazia.")
                             .arg(parametro.colunaEmpresa)};
        }
        // Fields filled earlier in the loop stay filled even if a later column fails.
        campos.definirCampo(campo, valor->emTextoInteiro());
    }
    return {};
}

void LimpaParametros(CamposParametros& campos)
{
    // Every parameter becomes an empty text, so a following LerParametros refills all of them.
    for (const CampoDeclaracao parametro : ParametrosEmpresa) campos.definirCampo(parametro, QString());
}

}  // namespace m10
