#pragma once

#include "declaration/Falha.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/verificacao/AvisosNif.h"

#include <QDate>
#include <QString>

#include <optional>

namespace m10 {

// What --estrito and --resumo add to a declaration on the command line.

// Before anything is read: the message refusing a report name that is neither
// .pdf nor .csv, or that is the declaration's own file; empty when fine.
QString recusaResumo(const QString& resumo, const QString& declaracao);

// With --estrito, before the run: why the company's values given, or the
// year against `hoje`, refuse the declaration; nothing when they all pass.
std::optional<Falha> recusaEstritoEmpresa(const CamposDeclaracao& campos, QDate hoje);

}  // namespace m10
