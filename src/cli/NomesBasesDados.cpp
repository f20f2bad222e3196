/*
 * Compares database names given on the command line with trailing spaces dropped and case ignored,
 * and builds refusal messages from that comparison. repetida finds the first name that matches an
 * earlier one; the checks for repeated --base-dados and --excluir use it.
 * recusaExcluidasDoServidor insists on an exact match with the server's list, and uses the loose
 * comparison only to suggest the listed spelling.
 */
#include "cli/NomesBasesDados.h"

namespace m10 {
namespace {

// A database's name as the server compares it: its trailing blanks do not
// count (its case does not either); its leading ones do.
QString semBrancosFinais(const QString& nome)
{
    // Only the space character is dropped, and only at the end: "Emp  " becomes "Emp", while "
    // Emp" and a trailing tab are kept.
    qsizetype fim = nome.size();
    while (fim > 0 && nome.at(fim - 1) == u' ') --fim;
    return nome.left(fim);
}

bool mesmaBase(const QString& a, const QString& b)
{
    return semBrancosFinais(a).compare(semBrancosFinais(b), Qt::CaseInsensitive) == 0;
}

// The first name of `nomes` the server would take for an earlier one; -1 when none.
qsizetype repetida(const QStringList& nomes)
{
    // Each name is compared with every earlier one: {"A", "b", "a "} returns 2, because "a "
    // trimmed is "a", which matches "A" when case is ignored.
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (mesmaBase(nomes[i], nomes[j])) return i;
        }
    }
    return -1;
}

}  // namespace

QString recusaBasesRepetidas(const QStringList& bases)
{
    const qsizetype i = repetida(bases);
    if (i < 0) return {};
    return QStringLiteral(
               "A base de dados %1 foi indicada mais de uma vez: os seus funcionários seriam declarados em "
               "duplicado.")
        .arg(semBrancosFinais(bases[i]));
}

QString recusaExcluidas(const QStringList& excluidas, const QStringList& bases)
{
    // Repeats within --excluir are checked before overlaps with --base-dados, so a list with both
    // faults gets the repeat message.
    if (const qsizetype i = repetida(excluidas); i >= 0) {
        return QStringLiteral("A base de dados %1 foi indicada mais de uma vez em --excluir.")
            .arg(semBrancosFinais(excluidas[i]));
    }
    for (const QString& excluida : excluidas) {
        for (const QString& base : bases) {
            if (!mesmaBase(excluida, base)) continue;
            return QStringLiteral(
                       "A base de dados %1 foi indicada em --base-dados e em --excluir: indique-a só numa "
                       "delas.")
                .arg(semBrancosFinais(excluida));
        }
    }
    return {};
}

QString recusaExcluidasDoServidor(const QStringList& excluidas, const QStringList& listadas)
{
    for (const QString& excluida : excluidas) {
        // QStringList::contains is exact and case-sensitive here, so "emp" is refused when the
        // server lists "EMP", and the inner loop adds "EMP" to the message.
        if (listadas.contains(excluida)) continue;
        QString texto =
            QStringLiteral("O servidor não tem a base de dados \"%1\" indicada em --excluir.").arg(excluida);
        for (const QString& listada : listadas) {
            if (mesmaBase(excluida, listada)) {
                texto += QStringLiteral(" Indique o nome como o servidor o mostra: \"%1\".").arg(listada);
                break;
            }
        }
        // Only the first unlisted name is reported; later ones are not examined.
        return texto;
    }
    return {};
}

}  // namespace m10
