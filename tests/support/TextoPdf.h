#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace m10::teste {

// The text of a PDF as poppler's pdftotext lays it out (pages separated by a
// form feed), or nothing when pdftotext is not installed (scripts/setup.sh
// installs it) or cannot read the file.
inline std::optional<QString> textoPdf(const QString& caminho)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (programa.isEmpty()) return std::nullopt;
    QProcess processo;
    processo.start(programa, {QStringLiteral("-layout"), caminho, QStringLiteral("-")});
    if (!processo.waitForFinished(30000) || processo.exitStatus() != QProcess::NormalExit ||
        processo.exitCode() != 0) {
        return std::nullopt;
    }
    return QString::fromUtf8(processo.readAllStandardOutput());
}

}  // namespace m10::teste
