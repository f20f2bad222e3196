/*
 * Writes a file that only the current user can use. Its security descriptor is built before the
 * file exists: one entry grants that user full access, and the descriptor is protected from the
 * folder's inheritable entries. The content goes to a new temporary file with that descriptor, is
 * flushed, and is renamed over the target. Any failure after the temporary file exists deletes it
 * and returns the system's code.
 */
#include "platform/ficheiros/FicheiroPrivado.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QRandomGenerator>

#include <windows.h>

#include <vector>

namespace m10 {

namespace {

// The user this process runs as. Not the token's default owner: that is the
// Administrators group for an administrator's elevated program.
Resultado<std::vector<BYTE>> utilizadorAtual()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return falhaSistema(GetLastError());
    DWORD tamanho = 0;
    // Called with no buffer only to learn the size; it fails by design and fills tamanho.
    GetTokenInformation(token, TokenUser, nullptr, 0, &tamanho);
    std::vector<BYTE> dados(tamanho);
    const bool lido = tamanho > 0 && GetTokenInformation(token, TokenUser, dados.data(), tamanho, &tamanho);
    // Taken before CloseHandle, which may change the last error.
    const DWORD erro = GetLastError();
    CloseHandle(token);
    if (!lido) return falhaSistema(erro);
    const PSID sid = reinterpret_cast<const TOKEN_USER*>(dados.data())->User.Sid;
    // Copied because sid points into dados, which is freed on return.
    std::vector<BYTE> copia(GetLengthSid(sid));
    if (!CopySid(static_cast<DWORD>(copia.size()), copia.data(), sid)) return falhaSistema(GetLastError());
    return copia;
}

// A handle closed when it goes out of scope.
struct Alca {
    HANDLE h = INVALID_HANDLE_VALUE;
    ~Alca()
    {
        if (h != INVALID_HANDLE_VALUE) CloseHandle(h);
    }
};

}  // namespace

Estado gravarFicheiroPrivado(const QString& caminho, const QByteArray& conteudo)
{
    auto sid = utilizadorAtual();
    if (!sid) return sid.falha();

    // One entry, the user with full access; protected, so that the folder's
    // inheritable entries are not added to it.
    const DWORD tamanhoLista =
        static_cast<DWORD>(sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD) + sid->size());
    // An ACL header plus one ACE whose SidStart field the SID overlaps: for a 28-byte SID, 8 + 12
    // - 4 + 28 = 44 bytes.
    std::vector<BYTE> lista(tamanhoLista);
    auto* acl = reinterpret_cast<PACL>(lista.data());
    SECURITY_DESCRIPTOR descritor{};
    if (!InitializeAcl(acl, tamanhoLista, ACL_REVISION) ||
        !AddAccessAllowedAce(acl, ACL_REVISION, FILE_ALL_ACCESS, sid->data()) ||
        !InitializeSecurityDescriptor(&descritor, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&descritor, TRUE, acl, FALSE) ||
        !SetSecurityDescriptorControl(&descritor, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return falhaSistema(GetLastError());
    SECURITY_ATTRIBUTES atributos{sizeof(SECURITY_ATTRIBUTES), &descritor, FALSE};

    const QString final = QDir::toNativeSeparators(caminho);
    // A random 32-bit value as eight hex digits, such as "x.conf.0000002a.tmp"; CREATE_NEW refuses
    // a name already taken instead of reusing it.
    const QString temporario = final + QStringLiteral(".%1.tmp").arg(QRandomGenerator::global()->generate(),
                                                                     8, 16, QLatin1Char('0'));
    const auto largo = [](const QString& texto) { return reinterpret_cast<LPCWSTR>(texto.utf16()); };

    {
        Alca ficheiro{CreateFileW(largo(temporario), GENERIC_WRITE, 0, &atributos, CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr)};
        if (ficheiro.h == INVALID_HANDLE_VALUE) return falhaSistema(GetLastError());
        qsizetype escritos = 0;
        while (escritos < conteudo.size()) {
            DWORD agora = 0;
            // At most 1 MiB (1 << 20) per call, so the request fits a DWORD; a call that writes
            // nothing ends the loop as a failure instead of spinning.
            const DWORD pedir = static_cast<DWORD>(qMin<qsizetype>(conteudo.size() - escritos, 1 << 20));
            if (!WriteFile(ficheiro.h, conteudo.constData() + escritos, pedir, &agora, nullptr) ||
                agora == 0) {
                const DWORD erro = GetLastError();
                // Closed before DeleteFileW, which opens the file for deleting and is refused
                // while this unshared handle is open.
                CloseHandle(ficheiro.h);
                ficheiro.h = INVALID_HANDLE_VALUE;
                DeleteFileW(largo(temporario));
                return falhaSistema(erro);
            }
            escritos += agora;
        }
        if (!FlushFileBuffers(ficheiro.h)) {
            const DWORD erro = GetLastError();
            CloseHandle(ficheiro.h);
            ficheiro.h = INVALID_HANDLE_VALUE;
            DeleteFileW(largo(temporario));
            return falhaSistema(erro);
        }
    }
    // The handle was closed at the end of the block, since its zero sharing would refuse the
    // rename.
    if (!MoveFileExW(largo(temporario), largo(final), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD erro = GetLastError();
        DeleteFileW(largo(temporario));
        return falhaSistema(erro);
    }
    return {};
}

}  // namespace m10
