/*
 * Judges the --resumo name before anything is read. It returns the refusal message, or an empty
 * string when the name is acceptable.
 */
#include "cli/ConferenciaCli.h"

#include "declaration/execucao/ResumoConferencia.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {

QString recusaResumo(const QString& resumo, const QString& declaracao)
{
    if (!formatoResumoDe(resumo)) {
        return QStringLiteral("O resumo (--resumo) deve ser um ficheiro .pdf ou .csv: %1.")
            .arg(QDir::toNativeSeparators(resumo));
    }
    const QFileInfo a(resumo), b(declaracao);
    // The cleaned absolute paths are compared first, which catches the same name even before
    // either file exists. Canonical paths then catch a link or another path to the same existing
    // file.
    if (QDir::cleanPath(a.absoluteFilePath()) == QDir::cleanPath(b.absoluteFilePath()) ||
        (a.exists() && b.exists() && a.canonicalFilePath() == b.canonicalFilePath())) {
        return QStringLiteral("O resumo (--resumo) não pode ser gravado no ficheiro da declaração.");
    }
    return {};
}

}  // namespace m10
