#pragma once

#include "declaration/Moeda.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QList>
#include <QString>

#include <optional>

namespace m10 {

struct LinhaSumario {
    QString rotulo;
    QString valor;                       // but for an amount
    std::optional<Moeda> montante = {};  // written in each place's style, "€" after it
    bool caminho = false;                // a path: on a line of its own where lines are broken
};

// What a written declaration holds, for people: the file, the year and the
// four company values it carries (those not `dados` by the user marked with
// the database they were read from), the databases, the number of employees
// and the four totals. The same lines end the window's message and make the
// command line's summary.
QList<LinhaSumario> linhasSumario(const CamposDeclaracao& dados, const TotaisDeclaracao& totais,
                                  const ResultadoDeclaracao& resultado);

}  // namespace m10
