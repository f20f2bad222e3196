/*
 * Turns the operating system's last error code into a short Portuguese reason for a clerk.
 * limparErroSistema and ultimoErroSistema bracket a call, and razaoErroSistema maps the code.
 * falhaSistema wraps the reason as a file failure, and razaoFalhaLeitura adds the cases peculiar
 * to reading.
 */
#include "platform/sistema/ErroSistema.h"

#include <QFileInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace m10 {

void limparErroSistema()
{
#ifdef Q_OS_WIN
    SetLastError(0);
#endif
    // Both are cleared, since ultimoErroSistema may read either.
    errno = 0;
}

int ultimoErroSistema()
{
#ifdef Q_OS_WIN
    // On Windows the system's code wins; errno is read only when it is 0, for failures of the C
    // runtime that set only errno.
    if (const DWORD codigo = GetLastError(); codigo != 0) return static_cast<int>(codigo);
#endif
    return errno;
}

QString razaoErroSistema(int codigo)
{
    switch (codigo) {
        case 0:
            // 0 means the call failed without setting a code, so the text says so rather than
            // naming error 0.
            return QStringLiteral("o sistema não indicou o motivo.");
#ifdef Q_OS_WIN
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return QStringLiteral("não há espaço no disco.");
        case ERROR_ACCESS_DENIED:
            return QStringLiteral("não tem permissão para escrever nessa pasta ou nesse ficheiro.");
        case ERROR_WRITE_PROTECT:
            return QStringLiteral("o disco está protegido contra escrita.");
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return QStringLiteral("o ficheiro está a ser usado por outro programa.");
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
            return QStringLiteral("a pasta ou o ficheiro não existe.");
        case ERROR_FILENAME_EXCED_RANGE:
            return QStringLiteral("o caminho é demasiado comprido.");
        case ERROR_INVALID_NAME:
            return QStringLiteral("o nome do ficheiro não é válido.");
        case ERROR_TOO_MANY_OPEN_FILES:
            return QStringLiteral("há demasiados ficheiros abertos.");
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return QStringLiteral("não há memória suficiente.");
#else
        case ENOSPC:
            return QStringLiteral("não há espaço no disco.");
#ifdef EDQUOT
        // Not every POSIX system defines EDQUOT, hence the guard.
        case EDQUOT:
            return QStringLiteral("a quota de disco do utilizador está esgotada.");
#endif
        case EACCES:
        case EPERM:
            return QStringLiteral("não tem permissão para escrever nessa pasta ou nesse ficheiro.");
        case EROFS:
            return QStringLiteral("o disco ou a pasta só permite leitura.");
        case EIO:
            return QStringLiteral("o disco deu um erro de leitura ou escrita.");
        case EFBIG:
            return QStringLiteral("o ficheiro excede o tamanho máximo que o sistema permite.");
        case ENAMETOOLONG:
            return QStringLiteral("o caminho é demasiado comprido.");
        case ENOENT:
            return QStringLiteral("a pasta ou o ficheiro não existe.");
        case ENOTDIR:
            return QStringLiteral("uma parte do caminho não é uma pasta.");
        case EISDIR:
            return QStringLiteral("o caminho indicado é uma pasta.");
        case ELOOP:
            return QStringLiteral("o caminho tem ligações simbólicas em ciclo.");
        case EMFILE:
        case ENFILE:
            return QStringLiteral("há demasiados ficheiros abertos.");
        case EBUSY:
        case ETXTBSY:
            return QStringLiteral("o ficheiro está a ser usado por outro programa.");
        case ENOMEM:
            return QStringLiteral("não há memória suficiente.");
        case ENOLCK:
            return QStringLiteral(
                "a pasta não permite bloquear ficheiros (numa pasta de rede, o servidor não "
                "oferece bloqueios).");
#endif
        default:
            // Any other code is given by number: 9999 reads "o sistema deu o erro n.º 9999."
            return QStringLiteral("o sistema deu o erro n.º %1.").arg(codigo);
    }
}

Falha falhaSistema(qint64 codigo)
{
    // The reason comes from the code cut to int, while the full 64-bit code is kept as the
    // failure's number.
    return Falha{Origem::Ficheiro, razaoErroSistema(static_cast<int>(codigo)), codigo};
}

QString razaoFalhaLeitura(const QString& caminho, int codigo)
{
    // Checked first: Qt refuses a folder with no system code, so the code given would say nothing.
    if (QFileInfo(caminho).isDir()) return QStringLiteral("o caminho indicado é uma pasta.");
#ifdef Q_OS_WIN
    // A read-specific permission text; every other code falls back to razaoErroSistema's general
    // wording.
    if (codigo == ERROR_ACCESS_DENIED) return QStringLiteral("não tem permissão de leitura.");
#else
    if (codigo == EACCES || codigo == EPERM) return QStringLiteral("não tem permissão de leitura.");
#endif
    return razaoErroSistema(codigo);
}

}  // namespace m10
