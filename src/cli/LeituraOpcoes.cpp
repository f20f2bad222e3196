/*
 * Wraps a QCommandLineParser for one command's option list. The constructor registers each option
 * plus --help, and analisar parses the arguments and turns any error into a usage refusal. The
 * accessors answer only for options in this command's list. analisar must run before any accessor.
 */
#include "cli/LeituraOpcoes.h"

#include "cli/OpcoesLinha.h"

namespace m10 {

LeituraOpcoes::LeituraOpcoes(const QList<OpcaoComando>& opcoes, qsizetype posicionais)
    : opcoes_(opcoes), posicionais_(posicionais)
{
    for (const OpcaoComando& opcao : opcoes_) {
        // An option without a value name is a flag; one with a value name takes a value.
        parser_.addOption(opcao.valor.isEmpty() ? QCommandLineOption(opcao.nome)
                                                : QCommandLineOption(opcao.nome, {}, opcao.valor));
    }
    parser_.addOption(opcaoAjuda());
}

Estado LeituraOpcoes::analisar(const QStringList& argumentos, const QString& vejaAjuda)
{
    QStringList repetiveis;
    for (const OpcaoComando& opcao : opcoes_) {
        if (opcao.repetivel) repetiveis.append(opcao.nome);
    }
    if (const QString erro = analisarOpcoes(parser_, argumentos, repetiveis, posicionais_); !erro.isEmpty())
        return recusaUtilizacao(erro + u'\n' + vejaAjuda);
    return {};
}

bool LeituraOpcoes::ajuda() const
{
    return parser_.isSet(opcaoAjuda());
}

// Options are matched by name, so an option from another command's list counts as not given here.
// This keeps the parser from being asked about a name it never registered.
bool LeituraOpcoes::prevista(const OpcaoComando& opcao) const
{
    for (const OpcaoComando& tomada : opcoes_) {
        if (tomada.nome == opcao.nome) return true;
    }
    return false;
}

bool LeituraOpcoes::indicada(const OpcaoComando& opcao) const
{
    return prevista(opcao) && parser_.isSet(opcao.nome);
}

QString LeituraOpcoes::valor(const OpcaoComando& opcao) const
{
    return indicada(opcao) ? parser_.value(opcao.nome) : QString();
}

QStringList LeituraOpcoes::valores(const OpcaoComando& opcao) const
{
    return indicada(opcao) ? parser_.values(opcao.nome) : QStringList();
}

QStringList LeituraOpcoes::posicionais() const
{
    return parser_.positionalArguments();
}

Estado LeituraOpcoes::recusarValoresVazios() const
{
    for (const OpcaoComando& opcao : opcoes_) {
        // Flags are skipped. For value options, each repetition is checked, and a value that is
        // empty or only whitespace is refused.
        if (opcao.valor.isEmpty()) continue;
        for (const QString& valor : valores(opcao)) {
            if (valor.trimmed().isEmpty()) {
                return recusaUtilizacao(
                    QStringLiteral("A opção --%1 foi indicada sem valor.").arg(opcao.nome));
            }
        }
    }
    return {};
}

}  // namespace m10
