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

// --base-dados given twice (by any case or blanks around it): its employees
// would be declared twice. The message, or the empty text.
QString recusaBasesRepetidas(const QStringList& bases);

}  // namespace m10
