#pragma once

#include "cli/AmbienteCli.h"
#include "cli/OpcoesDeclaracao.h"
#include "declaration/Falha.h"
#include "declaration/Resultado.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QString>

#include <optional>

namespace m10 {

// What a declaration asked on the command line came to: all the report
// needs, and nothing written to the console yet.
struct DeclaracaoCli {
    // Why it stopped short of what the run says (the settings cannot be
    // read; --estrito refused a number, or could not write the file kept
    // back): the whole message and, by its origin, the exit status.
    std::optional<Falha> paragem;
    CamposDeclaracao dados;  // the values given, against those the run used
    ResultadoDeclaracao resultado;
    TotaisDeclaracao totais;
    QString resumo;                       // the report's file, when asked
    std::optional<Estado> resumoGravado;  // with a report asked and the declaration written
};

// Runs the declaration the options ask for: connects with the given or stored
// settings, reads every database, writes the file (with --estrito only once
// all is read and every number passes) and then the report.
DeclaracaoCli declararCli(const OpcoesDeclaracao& opcoes, const AmbienteCli& ambiente);

}  // namespace m10
