#pragma once

#include "cli/OpcaoComando.h"
#include "cli/OpcoesComuns.h"
#include "declaration/Resultado.h"
#include "declaration/ficheiro/CamposDeclaracao.h"

#include <QList>
#include <QStringList>

namespace m10 {

// What "modelo10-cli --ano ..." asks for, read and checked before anything
// is opened.
struct OpcoesDeclaracao : OpcoesComuns {
    CamposDeclaracao campos;  // the year (`ano`), the file (absolute) and the company values given
};

// The options the declaration takes, in the order its help lists them.
QList<OpcaoComando> opcoesDeclaracao();

// Reads the declaration's arguments (the program's name first), as
// lerOpcoesComuns says.
Resultado<OpcoesDeclaracao> lerOpcoesDeclaracao(const QStringList& argumentos, const QString& vejaAjuda);

}  // namespace m10
