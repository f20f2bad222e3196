/*
 * Puts a finished file over its target in one rename. Windows uses MoveFileExW with
 * replace-existing, and other systems use std::rename. Success returns an empty Estado; otherwise
 * a Falha of origin Ficheiro carries the system's code and its reason.
 */
#include "platform/ficheiros/SubstituirFicheiro.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <cerrno>
#include <cstdio>
#endif

namespace m10 {

Estado substituirFicheiro(const QString& origem, const QString& destino)
{
#ifdef Q_OS_WIN
    const QString de = QDir::toNativeSeparators(origem);
    const QString para = QDir::toNativeSeparators(destino);
    // MOVEFILE_WRITE_THROUGH makes the call return only once the move has reached the disk.
    if (MoveFileExW(reinterpret_cast<const wchar_t*>(de.utf16()),
                    reinterpret_cast<const wchar_t*>(para.utf16()),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return {};
    const int codigo = static_cast<int>(GetLastError());
#else
    if (std::rename(QFile::encodeName(origem).constData(), QFile::encodeName(destino).constData()) == 0)
        return {};
    const int codigo = errno;
#endif
    return Falha{Origem::Ficheiro,
                 QStringLiteral("Não foi possível pôr \"%1\" no lugar de \"%2\": %3")
                     .arg(QDir::toNativeSeparators(origem), QDir::toNativeSeparators(destino),
                          razaoErroSistema(codigo)),
                 codigo};
}

}  // namespace m10
