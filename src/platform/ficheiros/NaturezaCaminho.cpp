/*
 * Classifies what a path names without following a link at its end: on Windows from the attribute
 * bits, elsewhere from lstat's mode. Each result carries a Portuguese phrase for messages. A
 * missing path has an empty phrase, and a path the system refuses to examine is reported as
 * special.
 */
#include "platform/ficheiros/NaturezaCaminho.h"

#include <QFile>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <sys/stat.h>

#include <cerrno>
#endif

namespace m10 {
namespace {

NaturezaCaminho de(NaturezaCaminho::Tipo tipo, const char* descricao)
{
    return {tipo, QString::fromUtf8(descricao)};
}

}  // namespace

NaturezaCaminho naturezaCaminho(const QString& caminho)
{
    using Tipo = NaturezaCaminho::Tipo;
#ifdef Q_OS_WIN
    // Attributes of the path itself; the reparse bit is tested before the folder bit, so a
    // junction to a folder is a link, not a folder.
    const DWORD atributos = GetFileAttributesW(reinterpret_cast<LPCWSTR>(caminho.utf16()));
    if (atributos == INVALID_FILE_ATTRIBUTES) {
        const DWORD erro = GetLastError();
        if (erro == ERROR_FILE_NOT_FOUND || erro == ERROR_PATH_NOT_FOUND) return de(Tipo::Inexistente, "");
        return de(Tipo::Especial, "algo que o sistema não deixa examinar");
    }
    // Symbolic links and junctions alike: what they lead to is not at this path.
    if (atributos & FILE_ATTRIBUTE_REPARSE_POINT) return de(Tipo::Ligacao, "uma ligação simbólica");
    if (atributos & FILE_ATTRIBUTE_DIRECTORY) return de(Tipo::Pasta, "uma pasta");
    if (atributos & FILE_ATTRIBUTE_DEVICE) return de(Tipo::Especial, "um dispositivo");
    return de(Tipo::Ficheiro, "um ficheiro");
#else
    struct stat estado {};
    if (::lstat(QFile::encodeName(caminho).constData(), &estado) != 0) {
        // ENOTDIR means a component before the last is not a folder, so nothing can exist at this
        // path.
        if (errno == ENOENT || errno == ENOTDIR) return de(Tipo::Inexistente, "");
        return de(Tipo::Especial, "algo que o sistema não deixa examinar");
    }
    if (S_ISLNK(estado.st_mode)) return de(Tipo::Ligacao, "uma ligação simbólica");
    if (S_ISDIR(estado.st_mode)) return de(Tipo::Pasta, "uma pasta");
    if (S_ISREG(estado.st_mode)) return de(Tipo::Ficheiro, "um ficheiro");
    if (S_ISFIFO(estado.st_mode)) return de(Tipo::Especial, "um pipe com nome (FIFO)");
    if (S_ISSOCK(estado.st_mode)) return de(Tipo::Especial, "um socket");
    if (S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode)) return de(Tipo::Especial, "um dispositivo");
    return de(Tipo::Especial, "um objeto especial do sistema");
#endif
}

}  // namespace m10
