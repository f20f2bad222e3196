#include "cli/ResumoDeclaracao.h"

#include <QDir>

namespace m10 {

QString TextoMontante(Moeda valor)
{
    QString texto = valor.textoEuros();
    if (texto.endsWith(QStringLiteral("00"))) texto.chop(2);
    return texto;
}

QString ResumoDeclaracao(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                         const ResultadoDeclaracao& resultado)
{
    const CamposDeclaracao& campos = resultado.campos;
    const auto linha = [](const QString& rotulo, const QString& valor) {
        return (rotulo + u':').leftJustified(26) + valor + u'\n';
    };
    const auto montante = [&](const QString& rotulo, Moeda valor) {
        return linha(rotulo, TextoMontante(valor).rightJustified(16) + QStringLiteral(" €"));
    };
    QString texto;
    texto += linha(QStringLiteral("Ficheiro"), QDir::toNativeSeparators(campos.ficheiro));
    texto += linha(QStringLiteral("Ano"), campos.ano);
    const std::pair<int, QString> parametros[] = {{2, QStringLiteral("NIF")},
                                                  {3, QStringLiteral("Rep.Finanças")},
                                                  {4, QStringLiteral("NIF TOC")},
                                                  {5, QStringLiteral("NIF Rep.Legal")}};
    for (const auto& [indice, rotulo] : parametros) {
        QString valor = ValorCampo(campos, indice);
        if (ValorCampo(dados, indice).isEmpty()) {
            valor += QStringLiteral(" (da base de dados %1)").arg(resultado.parametrosDe);
        }
        texto += linha(rotulo, valor);
    }
    texto += linha(QStringLiteral("Empresas declaradas"), resultado.declaradas.join(QStringLiteral(", ")));
    if (!resultado.ignoradas.isEmpty()) {
        texto +=
            linha(QStringLiteral("Bases de dados ignoradas"), resultado.ignoradas.join(QStringLiteral(", ")));
    }
    texto += linha(QStringLiteral("Funcionários"), QString::number(totais.N()));
    texto += montante(QStringLiteral("Rendimentos"), totais.TotRendimentos());
    texto += montante(QStringLiteral("Retenções de IRS"), totais.TotRetencoes());
    texto += montante(QStringLiteral("Contribuições"), totais.TotContribuicoes());
    texto += montante(QStringLiteral("Quotizações sindicais"), totais.TotQuotizacoes());
    return texto;
}

}  // namespace m10
