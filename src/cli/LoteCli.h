#pragma once

#include "cli/AmbienteCli.h"
#include "cli/OpcoesLote.h"
#include "declaration/Falha.h"
#include "declaration/Resultado.h"
#include "declaration/lote/ExecucaoLote.h"

#include <QString>

#include <functional>
#include <optional>

namespace m10 {

// What a batch asked on the command line came to: all the report needs,
// nothing written to the console yet.
struct LoteCli {
    // Why no database was read (the settings, the server's list, the folder,
    // the report's path): the whole message and, by its origin, the exit status.
    std::optional<Falha> paragem;
    ResultadoLote resultado;
    bool interrompida = false;  // Ctrl-C, or the terminal closed, during the run
    QString resumo;             // the report's file, when asked
    std::optional<Estado> resumoGravado;
};

// Runs the batch the options ask for: the databases given, or every one the
// server lists, each company into PASTA (made when it is missing, as long as
// the folder it goes in exists); then the report. `progresso` is told where
// the run is; `interromper` is asked from every thread.
LoteCli declararLoteCli(const OpcoesLote& opcoes, const AmbienteCli& ambiente,
                        const ReceptorProgressoLote& progresso, const std::function<bool()>& interromper);

}  // namespace m10
