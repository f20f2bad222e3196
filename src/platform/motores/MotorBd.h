#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"
#include "declaration/execucao/LinhasConsulta.h"

#include <QString>
#include <QStringList>

namespace m10 {

// One engine's open connection behind Ligacao.
class MotorBd {
public:
    virtual ~MotorBd() = default;
    // Every row of the query, read whole; a value that cannot be read intact
    // fails the query.
    virtual Resultado<LinhasConsulta> consultar(const QString& sql) = 0;
    // FonteDados::ConsultarVarias; each query in turn unless the engine gains
    // by sending several together.
    virtual Estado consultarVarias(const QStringList& textos, const ReceptorLinhas& receber)
    {
        return consultarUmaAUma(textos, receber, [this](const QString& sql) { return consultar(sql); });
    }
};

}  // namespace m10
