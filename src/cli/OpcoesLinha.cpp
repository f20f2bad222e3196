/*
 * Turns the Qt parser's view of a subcommand's arguments into one Portuguese message, or the empty
 * text when all is well. The checks run in a fixed order, and the first that fails gives the
 * message: a parse error (an unknown option or a missing value), then too many positional
 * arguments, then an option given twice. The file also builds the help option and the usage
 * failure that the other readers share.
 */
#include "cli/OpcoesLinha.h"

#include "cli/CodigoSaida.h"

#include <QRegularExpression>

namespace m10 {

QCommandLineOption opcaoAjuda()
{
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
}

QString analisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos,
                       const QStringList& repetiveis, qsizetype posicionais)
{
    // Unknown options are reported before anything else. A one-letter name gets one dash, any
    // other two: "x" becomes "-x" and "base" becomes "--base".
    if (!parser.parse(argumentos)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (!desconhecidas.isEmpty()) {
            const QString& nome = desconhecidas.first();
            return QStringLiteral("Opção desconhecida: %1%2.")
                .arg(nome.size() == 1 ? QStringLiteral("-") : QStringLiteral("--"), nome);
        }
        // The only other mistake the parser reports is a value missing after an option.
        static const QRegularExpression nome(QStringLiteral("'([^']*)'"));
        // The first text between single quotes in the parser's message is taken as the option's
        // name. With no such text, the parser's own message is shown after a Portuguese lead.
        const QRegularExpressionMatch encontrado = nome.match(parser.errorText());
        return encontrado.hasMatch()
                   ? QStringLiteral("Falta o valor da opção %1.").arg(encontrado.captured(1))
                   : QStringLiteral("Linha de comandos inválida: %1").arg(parser.errorText());
    }
    // Only the first extra argument is named: with posicionais 1 and the positionals "a b c", the
    // message names "b".
    if (parser.positionalArguments().size() > posicionais) {
        return textoArgumentoInesperado(parser.positionalArguments().at(posicionais));
    }
    const QStringList ajuda = opcaoAjuda().names();
    const QStringList nomes = parser.optionNames();
    // A name counts as repeated when it appears again later in the list, so it is reported at its
    // first place. The help option is exempt.
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        const QString& nome = nomes[i];
        if (!ajuda.contains(nome) && !repetiveis.contains(nome) && nomes.indexOf(nome, i + 1) >= 0) {
            return QStringLiteral("A opção --%1 foi indicada mais de uma vez.").arg(nome);
        }
    }
    return {};
}

Falha recusaUtilizacao(const QString& descricao)
{
    return Falha{Origem::Utilizacao, descricao};
}

QString textoArgumentoInesperado(const QString& argumento)
{
    return QStringLiteral("Argumento inesperado: %1.").arg(argumento);
}

}  // namespace m10
