#include "platform/ficheiros/IdentidadeFicheiro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

namespace m10 {
namespace {

// What the system knows an existing file or folder by, through links.
std::optional<QString> identidadeExistente(const QString& caminho)
{
#ifdef Q_OS_WIN
    // Backup semantics: a folder is opened too.
    const HANDLE alca =
        CreateFileW(reinterpret_cast<LPCWSTR>(QDir::toNativeSeparators(caminho).utf16()),
                    FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                    OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (alca == INVALID_HANDLE_VALUE) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION informacao{};
    const bool lida = GetFileInformationByHandle(alca, &informacao);
    CloseHandle(alca);
    if (!lida) return std::nullopt;
    const quint64 indice = (quint64{informacao.nFileIndexHigh} << 32) | informacao.nFileIndexLow;
    return QStringLiteral("%1:%2").arg(informacao.dwVolumeSerialNumber).arg(indice);
#else
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) != 0) return std::nullopt;
    return QStringLiteral("%1:%2").arg(quint64{estado.st_dev}).arg(quint64{estado.st_ino});
#endif
}

}  // namespace

QString identidadeFicheiro(const QString& caminho)
{
    if (const std::optional<QString> ficheiro = identidadeExistente(caminho)) return *ficheiro;
    // A link that leads to no file yet names the file it will lead to, once
    // written through: another path to that file is the same file.
    QString alvo = caminho;
    for (int passos = 0; passos < 40 && QFileInfo(alvo).isSymbolicLink(); ++passos)
        alvo = QFileInfo(alvo).symLinkTarget();
    if (const std::optional<QString> ficheiro = identidadeExistente(alvo)) return *ficheiro;
    const QFileInfo info(alvo);
    QString nome = info.fileName();
#ifdef Q_OS_WIN
    // Its names ignore case.
    nome = nome.toCaseFolded();
#endif
    if (const std::optional<QString> pasta = identidadeExistente(info.absolutePath()))
        return *pasta + u'/' + nome;
    return QDir::cleanPath(info.absolutePath()) + u'/' + nome;
}

}  // namespace m10
