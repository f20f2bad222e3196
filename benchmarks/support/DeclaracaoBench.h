#pragma once

#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QString>

#include <functional>

namespace m10 {

// `n` employees with amounts of every shape the writer meets: whole and
// fractional cents, negative union dues, zeros. Each earns around `euros` a
// month; `nifDe` gives the tax number of the i-th, from 1.
TotaisDeclaracao totaisBench(int n, qint64 euros, const std::function<QString(int)>& nifDe);

// A company whose own tax numbers all pass their check, declaring into `ficheiro`.
CamposDeclaracao camposBench(const QString& ficheiro);

}  // namespace m10
