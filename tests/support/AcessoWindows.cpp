/*
 * Windows-only test helpers that read and change a file's access list through the Win32 security
 * API. lerAcesso turns the list into entries holding SID text, mask, allow or deny, and an
 * inherited flag, and also reports whether the list is protected from inheritance.
 * acrescentarLeitura merges a read grant for one SID into the current list. reduzirAoUtilizador
 * replaces the whole list with a single full-access entry for the user that sidUtilizadorAtual
 * reads from the process token.
 */
#include "AcessoWindows.h"

#ifdef Q_OS_WIN

#include <QDir>

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <sddl.h>

#include <vector>

namespace m10::teste {

namespace {

// The pointer is valid only while the QString's data lives. A temporary argument is enough, since
// it lasts until the end of the full expression that makes the call.
LPCWSTR largo(const QString& texto)
{
    return reinterpret_cast<LPCWSTR>(texto.utf16());
}

// Gives empty text when the conversion fails. The string Windows allocates is released with
// LocalFree once it has been copied.
QString textoSid(PSID sid)
{
    LPWSTR texto = nullptr;
    if (!ConvertSidToStringSidW(sid, &texto)) return {};
    const QString resultado = QString::fromWCharArray(texto);
    LocalFree(texto);
    return resultado;
}

}  // namespace

AcessoFicheiro lerAcesso(const QString& caminho)
{
    AcessoFicheiro acesso;
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    const QString nativo = QDir::toNativeSeparators(caminho);
    // lista points inside descritor, so only descritor is freed at the end. On failure nothing was
    // allocated and only the error code is reported.
    const DWORD r = GetNamedSecurityInfoW(largo(nativo), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr,
                                          nullptr, &lista, nullptr, &descritor);
    if (r != ERROR_SUCCESS) {
        acesso.erro = QStringLiteral("GetNamedSecurityInfo: %1").arg(r);
        return acesso;
    }
    SECURITY_DESCRIPTOR_CONTROL controlo = 0;
    DWORD revisao = 0;
    // If the control bits cannot be read, protegido keeps its default.
    if (GetSecurityDescriptorControl(descritor, &controlo, &revisao))
        acesso.protegido = (controlo & SE_DACL_PROTECTED) != 0;
    // A null list leaves entradas empty. Entry types other than allowed or denied keep the default
    // mask and allow flag, and record only their type number in sid.
    for (DWORD i = 0; lista && i < lista->AceCount; ++i) {
        void* ace = nullptr;
        if (!GetAce(lista, i, &ace)) continue;
        const auto* cabecalho = static_cast<ACE_HEADER*>(ace);
        EntradaAcesso entrada;
        entrada.herdada = (cabecalho->AceFlags & INHERITED_ACE) != 0;
        if (cabecalho->AceType == ACCESS_ALLOWED_ACE_TYPE) {
            auto* a = static_cast<ACCESS_ALLOWED_ACE*>(ace);
            entrada.mascara = a->Mask;
            entrada.sid = textoSid(&a->SidStart);
        } else if (cabecalho->AceType == ACCESS_DENIED_ACE_TYPE) {
            auto* a = static_cast<ACCESS_DENIED_ACE*>(ace);
            entrada.permite = false;
            entrada.mascara = a->Mask;
            entrada.sid = textoSid(&a->SidStart);
        } else {
            entrada.sid = QStringLiteral("<tipo %1>").arg(cabecalho->AceType);
        }
        acesso.entradas.append(entrada);
    }
    LocalFree(descritor);
    return acesso;
}

bool acrescentarLeitura(const QString& caminho, const QString& sid)
{
    const QString nativo = QDir::toNativeSeparators(caminho);
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    if (GetNamedSecurityInfoW(largo(nativo), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr,
                              &lista, nullptr, &descritor) != ERROR_SUCCESS)
        return false;
    PSID quem = nullptr;
    // The converted SID is a LocalAlloc buffer, released at the end.
    bool ok = ConvertStringSidToSidW(largo(sid), &quem);
    PACL nova = nullptr;
    if (ok) {
        EXPLICIT_ACCESS_W entrada{};
        entrada.grfAccessPermissions = GENERIC_READ;
        entrada.grfAccessMode = GRANT_ACCESS;
        entrada.grfInheritance = NO_INHERITANCE;
        entrada.Trustee.TrusteeForm = TRUSTEE_IS_SID;
        entrada.Trustee.ptstrName = static_cast<LPWSTR>(quem);
        // SetEntriesInAclW builds a new list from the current one plus the grant. The short
        // circuit writes it back only if that build succeeded.
        ok = SetEntriesInAclW(1, &entrada, lista, &nova) == ERROR_SUCCESS &&
             SetNamedSecurityInfoW(const_cast<LPWSTR>(largo(nativo)), SE_FILE_OBJECT,
                                   DACL_SECURITY_INFORMATION, nullptr, nullptr, nova,
                                   nullptr) == ERROR_SUCCESS;
    }
    if (nova) LocalFree(nova);
    if (quem) LocalFree(quem);
    LocalFree(descritor);
    return ok;
}

bool reduzirAoUtilizador(const QString& caminho)
{
    PSID sid = nullptr;
    // Returns before allocating anything if the current user's SID is empty or cannot be
    // converted.
    if (!ConvertStringSidToSidW(largo(sidUtilizadorAtual()), &sid)) return false;
    EXPLICIT_ACCESS_W entrada{};
    entrada.grfAccessPermissions = GENERIC_ALL;
    entrada.grfAccessMode = SET_ACCESS;
    entrada.grfInheritance = NO_INHERITANCE;
    entrada.Trustee.TrusteeForm = TRUSTEE_IS_SID;
    entrada.Trustee.ptstrName = static_cast<LPWSTR>(sid);
    PACL lista = nullptr;
    const QString nativo = QDir::toNativeSeparators(caminho);
    // A null old list makes the new list hold only this entry. PROTECTED_DACL_SECURITY_INFORMATION
    // stops entries from parent folders from being applied again.
    const bool ok = SetEntriesInAclW(1, &entrada, nullptr, &lista) == ERROR_SUCCESS &&
                    SetNamedSecurityInfoW(const_cast<LPWSTR>(largo(nativo)), SE_FILE_OBJECT,
                                          DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION,
                                          nullptr, nullptr, lista, nullptr) == ERROR_SUCCESS;
    if (lista) LocalFree(lista);
    LocalFree(sid);
    return ok;
}

QString sidUtilizadorAtual()
{
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, &token)) return {};
    DWORD tamanho = 0;
    // This first call only reports the size needed. If that size is zero, the second call is
    // skipped and the result stays empty.
    GetTokenInformation(token, TokenUser, nullptr, 0, &tamanho);
    std::vector<BYTE> dados(tamanho);
    QString sid;
    if (tamanho && GetTokenInformation(token, TokenUser, dados.data(), tamanho, &tamanho))
        sid = textoSid(reinterpret_cast<TOKEN_USER*>(dados.data())->User.Sid);
    CloseHandle(token);
    return sid;
}

}  // namespace m10::teste

#endif
