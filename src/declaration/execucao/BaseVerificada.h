#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteAberta.h"
#include "declaration/execucao/LigadorBd.h"

#include <QString>

#include <functional>

namespace m10 {

// A database of a run, connected and checked on that connection.
struct BaseVerificada {
    FonteAberta bd;      // open until this goes, unless handed on
    Estado verificacao;  // the check could not tell: the connection stays open all the same
    bool nossa = true;   // when the check told: a payroll database of this system
};

// Connects to `nome` and, unless `verificada` (checked already on the
// connection `ligador` hands out), checks that it is ours (VerificaBD).
// `aoLigar` is told once the connection is open, before the check. Only
// failing to connect fails here: what a check that cannot tell means is the
// caller's to judge.
Resultado<BaseVerificada> abrirVerificada(LigadorBd& ligador, const QString& nome, bool verificada = false,
                                          const std::function<void()>& aoLigar = {});

}  // namespace m10
