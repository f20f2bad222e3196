#pragma once

#include "cli/Subcomando.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// "-h, --help", which every subcommand takes.
QCommandLineOption opcaoAjuda();

// Parses the arguments; on a mistake, the reason in Portuguese (the parser's
// own texts are English), otherwise the empty text. An option given twice is
// a mistake unless it is one of `repetiveis`: the parser would keep the last
// value and drop the other unseen.
QString analisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos,
                       const QStringList& repetiveis = {});

// Adds -h/--help to the subcommand's options and parses its arguments as
// analisarOpcoes does. A mistake goes to `erros` with the subcommand's hint,
// the help asked for to `saida`: then the exit status to end with; nothing
// when the subcommand goes on.
std::optional<int> analisarSubcomando(QCommandLineParser& parser, const ChamadaSubcomando& chamada);

// "Argumento inesperado: X.", for an argument no option takes.
QString textoArgumentoInesperado(const QString& argumento);

// The message for the first of `opcoes` given with an empty value, or the
// empty text. An empty value is a slip (a script's unset variable), not a
// choice: taken as "not given", a stored or proposed value would be used unseen.
QString recusaValorVazio(const QCommandLineParser& parser, const QList<const QCommandLineOption*>& opcoes);

}  // namespace m10
