#pragma once

#include "cli/OpcaoComando.h"
#include "declaration/Resultado.h"

#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>

namespace m10 {

// A subcommand's arguments read against the options it takes, and -h/--help.
class LeituraOpcoes {
public:
    // `posicionais`: how many arguments without an option the subcommand takes.
    explicit LeituraOpcoes(const QList<OpcaoComando>& opcoes, qsizetype posicionais = 0);

    // Parses the arguments (the program's name first). A mistake the parser
    // finds (an option it does not take, a value missing, an argument no
    // option takes past the first `posicionais`, an option given twice that
    // is not `repetivel`) is a
    // failure of origin Utilizacao followed by `vejaAjuda`.
    [[nodiscard]] Estado analisar(const QStringList& argumentos, const QString& vejaAjuda);

    bool ajuda() const;
    // Whether the subcommand takes the option at all.
    bool prevista(const OpcaoComando& opcao) const;
    bool indicada(const OpcaoComando& opcao) const;
    QString valor(const OpcaoComando& opcao) const;  // empty when not given
    QStringList valores(const OpcaoComando& opcao) const;
    QStringList posicionais() const;  // the arguments without an option, at most as many as taken

    // The first option given with an empty or blank value, refused. An empty
    // value is a slip (a script's unset variable), not a choice: taken as
    // "not given", a stored or proposed value would be used unseen.
    [[nodiscard]] Estado recusarValoresVazios() const;

private:
    QList<OpcaoComando> opcoes_;
    qsizetype posicionais_ = 0;
    QCommandLineParser parser_;
};

}  // namespace m10
