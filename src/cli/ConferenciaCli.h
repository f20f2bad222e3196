#pragma once

#include "cli/GravadorDiferido.h"
#include "declaration/AvisosNif.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/ResumoConferencia.h"

#include <QString>
#include <QTextStream>

#include <optional>

namespace m10 {

// What --estrito and --resumo add to a declaration on the command line.

// Before anything is read: the message refusing a report name that is neither
// .pdf nor .csv, or that is the declaration's own file; empty when fine.
QString recusaResumo(const QString& resumo, const QString& declaracao);

// With --estrito, before the run: the company's values that fail the check,
// on `erros`, and the exit status; nothing when they all pass.
std::optional<int> recusaEstritoEmpresa(const CamposDeclaracao& campos, QTextStream& erros);

// With --estrito, after a run whose writes were kept back: a declaration with
// a failing number is refused (on `erros`, with its exit status) and nothing
// is written; otherwise the file goes to disk now. After a failed run,
// nothing was written, and the result says so. Nothing returned: carry on as
// without --estrito.
std::optional<int> concluirEstrito(ResultadoDeclaracao& resultado, const AvisosNif& avisos,
                                   GravadorDiferido& diferido, QTextStream& erros);

// Saves the report of a written declaration; its path on `saida`, or why it
// was not saved on `erros`. Returns the exit status.
int gravarResumoCli(const ResumoConferencia& resumo, const QString& caminho, QTextStream& saida,
                    QTextStream& erros);

}  // namespace m10
