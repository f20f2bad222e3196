#pragma once

#include "declaration/Registos.h"
#include "declaration/Resultado.h"
#include "declaration/TotaisDeclaracao.h"

#include <QString>

#include <functional>

namespace m10 {

// Reads one year of movements of the connected database into the totals,
// after the slots already held. Progress: (employees read, employees listed).
Estado LerMovimentos(FonteDados& bd, const QString& ano, TotaisDeclaracao& totais,
                     const std::function<void(int, int)>& progresso = {});

// `ok` true only when ParamApl's application code starts with "1QOR" (any
// case). A database that answers without that table, column, row or code is
// not ours: `ok` false. Any other failure (locked, damaged, connection lost,
// time limit) is returned: a company must never drop out of a declaration
// because it could not be read.
Estado VerificaBD(FonteDados& bd, bool& ok);

// The four parameter fields of the window (`Campo` 2 to 5).
class CamposParametros {
public:
    virtual ~CamposParametros() = default;
    virtual QString valorCampo(int indice) const = 0;
    virtual void definirCampo(int indice, const QString& valor) = 0;
};

// Fills the parameter fields whose text is exactly empty from the company
// record (`Empresa`, numreg 1).
Estado LerParametros(FonteDados& bd, CamposParametros& campos);
void LimpaParametros(CamposParametros& campos);

}  // namespace m10
