#pragma once

#include <QList>
#include <QString>

namespace m10 {

// One option a subcommand takes: what the parser is told and its lines in
// the help, written once.
struct OpcaoComando {
    QString nome;   // without the dashes
    QString valor;  // what the help shows after the name (AAAA, NOME, ...); empty: the option takes none
    QString ajuda;  // its text in the help, lines apart by '\n', unindented
    bool repetivel = false;  // may be given more than once, every value kept

    // The same option described in a command's own words, where it means
    // more there than the shared text says.
    OpcaoComando comAjuda(const QString& texto) const;
};

// The help's list of options: each one's name and value with its text beside
// them, the text of all at one column; -h/--help last, which every
// subcommand takes.
QString ajudaOpcoes(const QList<OpcaoComando>& opcoes);

// The options that may be repeated, as the help names them: "--a",
// "--a e --b", "--a, --b e --c".
QString textoRepetiveis(const QList<OpcaoComando>& opcoes);

}  // namespace m10
