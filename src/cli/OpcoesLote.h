#pragma once

#include "cli/OpcaoComando.h"
#include "cli/OpcoesComuns.h"
#include "declaration/Resultado.h"
#include "declaration/lote/ExecucaoLote.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace m10 {

// What "modelo10-cli lote ..." asks for, read and checked before anything
// is opened. No database given (`bases` empty): every one the server lists.
struct OpcoesLote : OpcoesComuns {
    QString pasta;  // absolute
    // Left out of what the server lists, each named exactly as it lists it.
    QStringList excluidas;
    int ligacoes = LigacoesLoteOmissao;
};

// The options the batch takes, in the order its help lists them.
QList<OpcaoComando> opcoesLote();

// Reads the batch's arguments (the program's name first), as lerOpcoesComuns
// says.
Resultado<OpcoesLote> lerOpcoesLote(const QStringList& argumentos, const QString& vejaAjuda);

}  // namespace m10
