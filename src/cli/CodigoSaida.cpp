/*
 * Turns exit statuses into help text, and failures into exit statuses.
 */
#include "cli/CodigoSaida.h"

namespace m10 {

QString ajudaEstadosSaida(const QList<std::pair<CodigoSaida, QString>>& estados)
{
    QString texto = QStringLiteral("Estado de saída:\n");
    // Each status gets its own line, e.g. "  2  " and then its meaning; further lines of a meaning
    // are indented five spaces so they sit under its first line.
    for (const auto& [codigo, significado] : estados) {
        texto += QStringLiteral("  %1  ").arg(static_cast<int>(codigo)) +
                 QString(significado).replace(u'\n', QStringLiteral("\n     ")) + u'\n';
    }
    return texto;
}

int codigoSaida(const Falha& falha)
{
    return falha.origem == Origem::Utilizacao ? SaidaUtilizacao : SaidaFalha;
}

}  // namespace m10
