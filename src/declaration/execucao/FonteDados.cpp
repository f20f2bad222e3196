/*
 * Runs queries one at a time through a given query function; the default ConsultarVarias uses the
 * engine's own Consultar.
 */
#include "declaration/execucao/FonteDados.h"

namespace m10 {

Estado FonteDados::ConsultarVarias(const QStringList& textos, const ReceptorLinhas& receber)
{
    return consultarUmaAUma(textos, receber, [this](const QString& sql) { return Consultar(sql); });
}

Estado consultarUmaAUma(const QStringList& textos, const ReceptorLinhas& receber,
                        const std::function<Resultado<LinhasConsulta>(const QString&)>& consultar)
{
    for (qsizetype i = 0; i < textos.size(); ++i) {
        Resultado<LinhasConsulta> registos = consultar(textos[i]);
        if (!registos) return registos.falha();
        // A receiver's false leaves later queries unrun and still returns success.
        if (!receber(i, *registos)) break;
    }
    return {};
}

}  // namespace m10
