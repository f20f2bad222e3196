/*
 * Builds the summary lines in display order: the file (flagged as a path), the year, the four
 * company parameters, the declared databases and any ignored ones, the employee count, and one
 * amount line per column total.
 */
#include "declaration/execucao/LinhasSumario.h"

#include <QDir>

namespace m10 {

QList<LinhaSumario> linhasSumario(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                                  const ResultadoDeclaracao& resultado)
{
    const CamposDeclaracao& campos = resultado.campos;
    QList<LinhaSumario> linhas;
    const auto rotulo = [](CampoDeclaracao campo) { return definicaoCampo(campo).rotulo.toString(); };
    linhas.append(
        {rotulo(CampoDeclaracao::Ficheiro), QDir::toNativeSeparators(campos.ficheiro), std::nullopt, true});
    linhas.append({rotulo(CampoDeclaracao::Ano), campos.ano.texto()});
    for (const CampoDeclaracao parametro : ParametrosEmpresa) {
        QString valor = valorParametro(campos, parametro);
        // A parameter left empty in the user's dados was filled from a database, so its value gets
        // resultado.parametrosDe appended.
        if (valorParametro(dados, parametro).isEmpty())
            valor += QStringLiteral(" (da base de dados %1)").arg(resultado.parametrosDe);
        linhas.append({rotulo(parametro), valor});
    }
    linhas.append({QStringLiteral("Empresas declaradas"), resultado.declaradas.join(QStringLiteral(", "))});
    if (!resultado.ignoradas.isEmpty())
        linhas.append(
            {QStringLiteral("Bases de dados ignoradas"), resultado.ignoradas.join(QStringLiteral(", "))});
    linhas.append({QStringLiteral("Funcionários"), QString::number(totais.N())});
    // Amount lines carry the total in montante and leave valor empty.
    for (Coluna coluna : Colunas) linhas.append({tituloColuna(coluna), {}, totais.total(coluna)});
    return linhas;
}

}  // namespace m10
