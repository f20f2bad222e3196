// What only trying tells of a target, on Windows: by the system's own calls,
// whose code is read at once (after a failed open Qt makes more calls, which
// leave another code: a folder that refuses files read as one that does not
// exist).

#include "platform/ficheiros/SondaFicheiro.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <QThread>

#include <windows.h>

namespace m10 {
namespace {

LPCWSTR largo(const QString& texto)
{
    return reinterpret_cast<LPCWSTR>(texto.utf16());
}

// A file held for a moment (another run reading or checking it, a virus
// scanner) is not held: a sharing violation counts once it has lasted this.
constexpr int EsperaPartilhaMs = 1000;
constexpr int PausaPartilhaMs = 25;

// Opens an existing file for `acesso`, letting others do anything with it,
// through a passing sharing violation; INVALID_HANDLE_VALUE and the system's
// code (GetLastError) otherwise.
HANDLE abrirPartilhado(const QString& ficheiro, DWORD acesso)
{
    const QString nativo = QDir::toNativeSeparators(ficheiro);
    QElapsedTimer espera;
    espera.start();
    for (;;) {
        const HANDLE aberto =
            CreateFileW(largo(nativo), acesso, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (aberto != INVALID_HANDLE_VALUE || GetLastError() != ERROR_SHARING_VIOLATION ||
            espera.hasExpired(EsperaPartilhaMs))
            return aberto;
        QThread::msleep(PausaPartilhaMs);
    }
}

}  // namespace

int sondarPasta(const QString& pasta)
{
    const QString prefixo = QDir::toNativeSeparators(QDir(pasta).filePath(QStringLiteral(".modelo10-")));
    for (int tentativa = 0; tentativa < 16; ++tentativa) {
        const QString nome = prefixo + QString::number(QRandomGenerator::global()->generate(), 36);
        const HANDLE sonda = CreateFileW(
            largo(nome), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (sonda != INVALID_HANDLE_VALUE) {
            CloseHandle(sonda);
            return 0;
        }
        if (const DWORD codigo = GetLastError(); codigo != ERROR_FILE_EXISTS) return static_cast<int>(codigo);
    }
    return ERROR_FILE_EXISTS;
}

// Asked for what replacing it takes: a program that shows the file may keep
// it open and refuse that, and the new file would then fail to take its
// place after every database had been read, said as a missing permission.
bool abertoNoutroPrograma(const QString& ficheiro)
{
    const HANDLE aberto = abrirPartilhado(ficheiro, DELETE);
    if (aberto != INVALID_HANDLE_VALUE) {
        CloseHandle(aberto);
        return false;
    }
    return GetLastError() == ERROR_SHARING_VIOLATION;
}

Resultado<QByteArray> lerInicio(const QString& ficheiro, qint64 tamanho)
{
    const HANDLE aberto = abrirPartilhado(ficheiro, GENERIC_READ);
    if (aberto == INVALID_HANDLE_VALUE) return falhaSistema(GetLastError());
    QByteArray inicio(tamanho, '\0');
    DWORD lidos = 0;
    const bool leu = ReadFile(aberto, inicio.data(), static_cast<DWORD>(tamanho), &lidos, nullptr);
    const DWORD codigo = GetLastError();
    CloseHandle(aberto);
    if (!leu) return falhaSistema(codigo);
    inicio.truncate(lidos);
    return inicio;
}

}  // namespace m10
