#pragma once

#include "cli/CodigoSaida.h"
#include "cli/Subcomando.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// The parser's pieces every subcommand shares; a command that lists its
// options (OpcaoComando) reads them through LeituraOpcoes, which uses these.

// "-h, --help", which every subcommand takes.
QCommandLineOption opcaoAjuda();

// Parses the arguments; on a mistake, the reason in Portuguese (the parser's
// own texts are English), otherwise the empty text. An option given twice is
// a mistake unless it is one of `repetiveis`: the parser would keep the last
// value and drop the other unseen. So is an argument without an option past
// the first `posicionais`.
QString analisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos,
                       const QStringList& repetiveis = {}, qsizetype posicionais = 0);

// A subcommand's options that could not be read go to `erros`, the help they
// ask for to `saida`: then the exit status to end with; nothing when the
// subcommand goes on.
template <typename Opcoes>
std::optional<int> terminarLeitura(const Resultado<Opcoes>& opcoes, const ChamadaSubcomando& chamada)
{
    if (!opcoes) {
        chamada.erros << opcoes.falha().descricao << "\n";
        return codigoSaida(opcoes.falha());
    }
    if (opcoes->ajuda) {
        chamada.saida << chamada.ajuda;
        return SaidaEscrito;
    }
    return std::nullopt;
}

// A command's options refused: the user's to mend, with the reason given.
Falha recusaUtilizacao(const QString& descricao);

// "Argumento inesperado: X.", for an argument no option takes.
QString textoArgumentoInesperado(const QString& argumento);

}  // namespace m10
