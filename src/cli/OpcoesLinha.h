#pragma once

#include <QCommandLineParser>
#include <QString>
#include <QStringList>

namespace m10 {

// Parses the arguments; on a mistake, the reason in Portuguese (the parser's
// own texts are English), otherwise the empty text.
QString AnalisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos);

}  // namespace m10
