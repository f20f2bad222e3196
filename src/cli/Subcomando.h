#pragma once

#include "cli/AmbienteCli.h"
#include "cli/OpcaoComando.h"
#include "declaration/Resultado.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTextStream>

namespace m10 {

// What a subcommand is given to run.
struct ChamadaSubcomando {
    QStringList argumentos;  // the program's name first, the subcommand's own name taken out
    QTextStream& saida;      // the summary, the help
    QTextStream& erros;      // messages
    const AmbienteCli& ambiente;
    QString ajuda;      // what --help prints
    QString vejaAjuda;  // "Veja modelo10-cli NOME --help.", after a mistake in the command
};

// One row of modelo10-cli's table of subcommands.
struct Subcomando {
    QStringView nome;                 // the word after the program's name; empty for the declaration
    QStringView posicionais;          // its arguments without an option, as the line of use names them
    QList<OpcaoComando> (*opcoes)();  // its options, whence the rest of its line of use
    QStringView descricao;            // one line, for the list in modelo10-cli --help
    QString (*ajuda)();               // the help after its line of use
    int (*executar)(const ChamadaSubcomando& chamada);  // returns the exit status
    // Reads and checks the arguments as `executar` does, and acts on nothing:
    // a mistake is the failure (origin Utilizacao) `executar` would show.
    Estado (*lerOpcoes)(const ChamadaSubcomando& chamada);
};

// The row's lerOpcoes from a subcommand's reader of its options.
template <auto ler>
Estado soLerOpcoes(const ChamadaSubcomando& chamada)
{
    const auto lidas = ler(chamada.argumentos, chamada.vejaAjuda);
    if (!lidas) return lidas.falha();
    return {};
}

}  // namespace m10
