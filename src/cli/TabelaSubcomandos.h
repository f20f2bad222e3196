#pragma once

#include "cli/Subcomando.h"

#include <QString>
#include <QStringView>

#include <span>

namespace m10 {

// Every subcommand of modelo10-cli, the declaration (the one without a name)
// first. A new subcommand is one row here and a file of its own.
std::span<const Subcomando> subcomandos();

// The subcommand called `nome`; the declaration when none is.
const Subcomando& subcomando(QStringView nome);

// What "modelo10-cli NOME --help" prints. The declaration's, which is also
// the program's, lists every other subcommand.
QString textoAjuda(const Subcomando& comando);

}  // namespace m10
