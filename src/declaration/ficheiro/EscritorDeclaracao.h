#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/GravadorFicheiro.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QByteArray>
#include <QDate>

namespace m10 {

// The declaration's bytes: records 001 to 005, J01, one J02 per slot, J99, 006
// and 999, each 172 characters and CR LF. A value that cannot be laid out
// exactly (an employee tax number not of 9 characters, an amount wider than
// its field, too many employees) is a failure naming it, and the employee by
// the number the payroll gives it.
Resultado<QByteArray> conteudoDeclaracao(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                                         QDate dataEscrita);

// Builds the declaration with today's date and saves it at `campos.ficheiro`.
Estado EscreveTxt(const CamposDeclaracao& campos, const TotaisDeclaracao& totais, const Relogio& relogio,
                  GravadorFicheiro& gravador);

}  // namespace m10
