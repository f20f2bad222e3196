#pragma once

#include "cli/OpcaoComando.h"
#include "cli/Subcomando.h"
#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>

namespace m10 {

struct OpcoesVerificar {
    bool ajuda = false;  // --help: nothing else was read
    QString caminho;     // as given
    bool estrito = false;
};

// The file to check, as its line of use names it, and its one option.
inline constexpr QStringView FicheiroAVerificar = u"FICHEIRO";
QList<OpcaoComando> opcoesVerificar();
Resultado<OpcoesVerificar> lerOpcoesVerificar(const QStringList& argumentos, const QString& vejaAjuda);

// "modelo10-cli verificar FICHEIRO [--estrito]": checks a Modelo 10 file on
// disk and lists what is wrong with it. Exit status 0 nothing found, 4
// problems found, 2 the file cannot be read or the command is wrong.
int comandoVerificar(const ChamadaSubcomando& chamada);
QString ajudaVerificar();

}  // namespace m10
