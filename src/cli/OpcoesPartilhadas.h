#pragma once

#include "declaration/Ano.h"
#include "declaration/Resultado.h"
#include "platform/ModoAutenticacao.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// Values the declaration and the batch read alike from their options; a
// mistake is a failure of origin Utilizacao with the message to show.

// A number an option takes: decimal digits only, as --ano's year, so that a
// blank or a sign in a value is a mistake whatever the option.
std::optional<int> numeroDaOpcao(QStringView valor);

// --ano.
Resultado<Ano> lerOpcaoAno(const QString& valor);

// --tempo-limite: whole seconds within the range the settings allow.
Resultado<int> lerOpcaoTempoLimite(const QString& valor);

// --autenticacao windows|sql, which the declaration, the batch and
// configurar take, and its value when given; anything else is refused,
// naming the choices. Not given: the settings file's choice.
QCommandLineOption opcaoAutenticacao();
// Its lines in the help of the declaration and of the batch.
QString ajudaOpcaoAutenticacao();
Resultado<std::optional<ModoAutenticacao>> lerOpcaoAutenticacao(const QCommandLineParser& parser,
                                                                const QCommandLineOption& opcao);

// --base-dados given twice, as the server compares names (case and trailing
// blanks ignored; a leading blank makes another name): its employees would
// be declared twice. The message, or the empty text.
QString recusaBasesRepetidas(const QStringList& bases);

// --excluir given twice, or naming a database also given with --base-dados
// (compared as above). The message, or the empty text.
QString recusaExcluidas(const QStringList& excluidas, const QStringList& bases);

// A name of --excluir that the server does not list exactly so: nothing is
// left out by a guess. The message (with the listed spelling, when it differs
// only in case or trailing blanks), or the empty text.
QString recusaExcluidasDoServidor(const QStringList& excluidas, const QStringList& listadas);

}  // namespace m10
