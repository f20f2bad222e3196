#pragma once

#include "cli/LeituraOpcoes.h"
#include "cli/OpcaoComando.h"
#include "declaration/Ano.h"
#include "declaration/Resultado.h"
#include "platform/definicoes/ModoAutenticacao.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace m10 {

// The options the declaration and the batch both take, each written once:
// a command lists those it takes among its own, and the help and the
// reading of each come from here.
enum class OpcaoComum { Ano, BaseDados, Servidor, Utilizador, Autenticacao, TempoLimite, Estrito, Resumo };

// How a server is named, in the words of every command that takes one.
inline const QString FormasServidor = QStringLiteral(
    "ANFITRIAO, ANFITRIAO\\INSTANCIA ou ANFITRIAO,PORTA (SQL Server), ou sqlite:PASTA (motor embutido)");

// Its name, value and help. Where it means more in one command than in
// another (the year, the databases, --estrito, --resumo) the help is empty:
// each command describes it in its own words (OpcaoComando::comAjuda).
OpcaoComando opcaoComum(OpcaoComum opcao);

// What a command that takes the shared options says of them: its own words
// for those that mean more there, and its own options, by where they read
// best among the shared ones. A command takes every shared option, so a new
// one is a row of opcaoComum, a member of OpcoesComuns and a line of
// lerOpcoesComuns: no command lists it.
struct ComandoComOpcoesComuns {
    QString ajudaAno;
    QString ajudaBases;
    QString ajudaEstrito;
    QString ajudaResumo;
    bool basesObrigatorias = false;
    QList<OpcaoComando> aposAno;      // what it writes to
    QList<OpcaoComando> aposBases;    // which databases it leaves out
    QList<OpcaoComando> aposLigacao;  // after the server, the login and the time limit
};

// The command's options: the shared ones in their one order, its own among them.
QList<OpcaoComando> opcoesComComuns(const ComandoComOpcoesComuns& comando);

// What the common options a command takes were given; read and checked
// before anything is opened.
struct OpcoesComuns {
    bool ajuda = false;  // --help: nothing else was read
    Ano ano;
    QStringList bases;  // the databases, in the order given
    QString servidor;   // empty: the one in the settings file
    QString utilizador;
    std::optional<ModoAutenticacao> autenticacao;  // nothing: the settings file's choice
    std::optional<int> tempoLimite;                // nothing: the settings file's, or the default
    bool estrito = false;
    QString resumo;  // the report's file (absolute); empty without --resumo
};

// Parses the arguments as `leitura` was told and reads the common options
// among them. A mistake is a failure of origin Utilizacao with the message to
// show; `vejaAjuda` follows the mistakes the parser finds, which say nothing
// of the option's meaning. An option given with an empty value, any of the
// command's, is a mistake. With --help nothing else is read.
Resultado<OpcoesComuns> lerOpcoesComuns(LeituraOpcoes& leitura, const QStringList& argumentos,
                                        const QString& vejaAjuda);

// --autenticacao windows|sql, when given; anything else is refused, naming
// the choices. Not given: the settings file's choice.
Resultado<std::optional<ModoAutenticacao>> lerOpcaoAutenticacao(const LeituraOpcoes& leitura);

// A number an option takes: decimal digits only, as --ano's year, so that a
// blank or a sign in a value is a mistake whatever the option.
std::optional<int> numeroDaOpcao(QStringView valor);

}  // namespace m10
