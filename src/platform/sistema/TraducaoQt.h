#pragma once

#include <QString>

class QCoreApplication;

namespace m10 {

// Puts Qt's own texts (standard dialogs, their buttons, context menus of the
// fields) in Portuguese: Qt's European Portuguese catalogue, its Brazilian
// one for what the European lacks, and a few words of our own where either
// says what a clerk in Portugal would not ("Salvar") or where both say
// nothing (the file chooser's "Folder"). The catalogues are
// looked for in `translations` beside the program (as shipped) and where Qt
// keeps them (as installed). False when no Portuguese catalogue was found.
bool carregarTraducaoQt(QCoreApplication& aplicacao, const QString& pastaPrograma);

}  // namespace m10
