/*
 * Runs the command line inside the test process through executarLinhaComandos, collecting its exit
 * status and the text it writes to standard output and standard error into one ExecucaoCli for
 * tests to compare.
 */
#pragma once

#include "cli/CodigoSaida.h"
#include "cli/LinhaComandos.h"
#include "support/ImpressaoQt.h"
#include "support/LerFicheiro.h"
#include "support/RelogioFixo.h"

#include <QDate>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTextStream>

#include <gtest/gtest.h>

namespace m10::teste {

struct ExecucaoCli {
    int estado = -1;
    QString saida;
    QString erros;
};

// Runs modelo10-cli in this process.
inline ExecucaoCli executarCli(const QStringList& argumentos, const AmbienteCli& ambiente)
{
    ExecucaoCli execucao;
    QTextStream saida(&execucao.saida);
    QTextStream erros(&execucao.erros);
    // "modelo10-cli" is put first, where a real command line carries the program's name.
    execucao.estado = executarLinhaComandos(QStringList{"modelo10-cli"} + argumentos, saida, erros, ambiente);
    // Flushing before returning moves any text still buffered in the streams into the returned
    // strings.
    saida.flush();
    erros.flush();
    return execucao;
}

}  // namespace m10::teste
