#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace m10 {

// Parses the arguments; on a mistake, the reason in Portuguese (the parser's
// own texts are English), otherwise the empty text. An option given twice is
// a mistake unless it is one of `repetiveis`: the parser would keep the last
// value and drop the other unseen.
QString analisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos,
                       const QStringList& repetiveis = {});

}  // namespace m10
