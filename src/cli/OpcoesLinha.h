#pragma once

#include "cli/CodigoSaida.h"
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
// analisarOpcoes does: a mistake is a failure of origin Utilizacao followed
// by the subcommand's hint; otherwise whether the help was asked for.
Resultado<bool> analisarSubcomando(QCommandLineParser& parser, const QStringList& argumentos,
                                   const QString& vejaAjuda);

// A subcommand's options that could not be read go to `erros`, the help they
// ask for to `saida`: then the exit status to end with; nothing when the
// subcommand goes on.
template <typename Opcoes>
std::optional<int> terminarLeitura(const Resultado<Opcoes>& opcoes, const ChamadaSubcomando& chamada)
{
    if (!opcoes) {
        chamada.erros << opcoes.falha().descricao << "\n";
        return estadoSaida(opcoes.falha());
    }
    if (opcoes->ajuda) {
        chamada.saida << chamada.ajuda;
        return SaidaEscrito;
    }
    return std::nullopt;
}

// "Argumento inesperado: X.", for an argument no option takes.
QString textoArgumentoInesperado(const QString& argumento);

// The message for the first of `opcoes` given with an empty value, or the
// empty text. An empty value is a slip (a script's unset variable), not a
// choice: taken as "not given", a stored or proposed value would be used unseen.
QString recusaValorVazio(const QCommandLineParser& parser, const QList<const QCommandLineOption*>& opcoes);

}  // namespace m10
