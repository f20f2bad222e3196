#pragma once

#include <QList>
#include <QString>

namespace m10 {

// How an option shows on its command's line of use.
enum class NaLinhaDeUso {
    Resumida,     // among the "[opções]" at its end
    Obrigatoria,  // "--ano AAAA"
    Opcional,     // "[--utilizador NOME]"
};

// One option a subcommand takes: what the parser is told, its lines in the
// help and its place on the line of use, written once.
struct OpcaoComando {
    QString nome;   // without the dashes
    QString valor;  // what the help shows after the name (AAAA, NOME, ...); empty: the option takes none
    QString ajuda;  // its text in the help, lines apart by '\n', unindented
    bool repetivel = false;  // may be given more than once, every value kept
    NaLinhaDeUso uso = NaLinhaDeUso::Resumida;

    // The same option described in a command's own words, where it means
    // more there than the shared text says.
    OpcaoComando comAjuda(const QString& texto) const;
    // The same option shown so on the command's line of use.
    OpcaoComando naLinhaDeUso(NaLinhaDeUso comoSeMostra) const;
};

// The help's list of options: each one's name and value with its text beside
// them, the text of all at one column; -h/--help last, which every
// subcommand takes.
QString ajudaOpcoes(const QList<OpcaoComando>& opcoes);

// A command's line of use after its name: the arguments without an option
// (`posicionais`, as the help names them), then the options in their order,
// each as it shows there, and "[opções]" for the rest, once.
QString textoUso(const QList<OpcaoComando>& opcoes, const QString& posicionais = {});

// The options that may be repeated, as the help names them: "--a",
// "--a e --b", "--a, --b e --c".
QString textoRepetiveis(const QList<OpcaoComando>& opcoes);

}  // namespace m10
