/*
 * Reads ParamApl's first record to tell whether a database belongs to this application. It sets
 * ok, and returns only failures other than a plain "not ours".
 */
#include "declaration/execucao/VerificaBD.h"

namespace m10 {

Estado VerificaBD(FonteDados& bd, bool& ok)
{
    // Set first, so every early return leaves it false.
    ok = false;
    const Resultado<LinhasConsulta> parametros =
        bd.Consultar(QStringLiteral("Select * from ParamApl where numreg=1"));
    if (!parametros) {
        // A missing table means the database is not ours; it is not a failure.
        if (parametros.falha().causa == Causa::ObjetoInexistente) return {};
        return Falha{parametros.falha().origem,
                     QStringLiteral("Não foi possível verificar se é uma base de dados de salários desta "
                                    "aplicação. ") +
                         parametros.falha().descricao,
                     parametros.falha().numero, parametros.falha().causa};
    }
    constexpr QStringView ColunaAplicacao = u"Aplic";
    if (parametros->contagemRegistos() < 1 || !parametros->temColuna(ColunaAplicacao)) return {};
    const Resultado<ValorBd> aplic = parametros->valor(ColunaAplicacao);
    if (!aplic) return aplic.falha();
    // A NULL reads as empty text, so it never matches.
    ok = aplic->emTexto().left(4).toUpper() == QStringLiteral("1QOR");
    return {};
}

}  // namespace m10
