#pragma once

#include "cli/OpcaoComando.h"
#include "cli/Subcomando.h"
#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

struct OpcoesAmostra {
    bool ajuda = false;  // --help: nothing else was read
    QString pasta;
    bool substituir = false;
};

QList<OpcaoComando> opcoesAmostra();
Resultado<OpcoesAmostra> lerOpcoesAmostra(const QStringList& argumentos, const QString& vejaAjuda);

// "modelo10-cli amostra --pasta DIR": writes the sample server into DIR.
int comandoAmostra(const ChamadaSubcomando& chamada);
QString ajudaAmostra();

}  // namespace m10
