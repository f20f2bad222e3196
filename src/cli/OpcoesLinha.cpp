#include "cli/OpcoesLinha.h"

#include <QRegularExpression>

namespace m10 {

QString AnalisarOpcoes(QCommandLineParser& parser, const QStringList& argumentos)
{
    if (!parser.parse(argumentos)) {
        const QStringList desconhecidas = parser.unknownOptionNames();
        if (!desconhecidas.isEmpty()) {
            const QString& nome = desconhecidas.first();
            return QStringLiteral("Opção desconhecida: %1%2.").arg(nome.size() == 1 ? "-" : "--", nome);
        }
        // The only other mistake the parser reports is a value missing after an option.
        static const QRegularExpression nome(QStringLiteral("'([^']*)'"));
        const QRegularExpressionMatch encontrado = nome.match(parser.errorText());
        return encontrado.hasMatch()
                   ? QStringLiteral("Falta o valor da opção %1.").arg(encontrado.captured(1))
                   : QStringLiteral("Linha de comandos inválida: %1").arg(parser.errorText());
    }
    if (!parser.positionalArguments().isEmpty()) {
        return QStringLiteral("Argumento inesperado: %1.").arg(parser.positionalArguments().first());
    }
    return {};
}

}  // namespace m10
