#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/LinhasConsulta.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace m10 {

// Takes the rows of the query at `indice` of a sequence; false stops the sequence.
using ReceptorLinhas = std::function<bool(qsizetype indice, LinhasConsulta& registos)>;

// What the declaration needs of an open database connection.
class FonteDados {
public:
    virtual ~FonteDados() = default;
    virtual Resultado<LinhasConsulta> Consultar(const QString& sql) = 0;
    // Runs every query of `textos` and hands their rows to `receber` in
    // order, each as Consultar would give it. A failure is that of the first
    // query not handed over. An engine that reaches its server over a
    // network sends several in one request; the others, each in turn.
    virtual Estado ConsultarVarias(const QStringList& textos, const ReceptorLinhas& receber);
    virtual void Fechar() = 0;
};

// Each query in turn through `consultar`: what ConsultarVarias does where
// nothing is gained by sending several together.
Estado consultarUmaAUma(const QStringList& textos, const ReceptorLinhas& receber,
                        const std::function<Resultado<LinhasConsulta>(const QString&)>& consultar);

}  // namespace m10
