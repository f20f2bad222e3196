#pragma once

#include "cli/Subcomando.h"
#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

struct OpcoesConfigurar {
    bool ajuda = false;  // --help: nothing else was read
    QString servidor;
    QString utilizador;
};

Resultado<OpcoesConfigurar> lerOpcoesConfigurar(const QStringList& argumentos, const QString& vejaAjuda);

// "modelo10-cli configurar --servidor NOME [--utilizador NOME]": stores the
// server and login in the settings file next to the programs, as the first
// start of the window does, so that the window opens straight onto that
// server. The password comes from MODELO10_PASSWORD (empty when unset).
int comandoConfigurar(const ChamadaSubcomando& chamada);
QString ajudaConfigurar();

}  // namespace m10
