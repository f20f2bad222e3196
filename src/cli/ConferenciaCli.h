#pragma once

#include <QString>

namespace m10 {

// What --resumo adds to a declaration on the command line: before anything is
// read, the message refusing a report name that is neither .pdf nor .csv, or
// that is the declaration's own file; empty when fine.
QString recusaResumo(const QString& resumo, const QString& declaracao);

}  // namespace m10
