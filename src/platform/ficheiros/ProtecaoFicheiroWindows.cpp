/*
 * Carries a file's access list over to the file that replaces it, on Windows. `ler` reads the
 * existing file's DACL by path and keeps the whole security descriptor as bytes, but only when
 * that list has entries of its own. `aplicarA` writes the kept DACL onto the new file, found
 * through the path its open handle resolves to. An empty descriptor makes `aplicarA` do nothing,
 * so the new file keeps what the folder passes down.
 */
#include "platform/ficheiros/ProtecaoFicheiro.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QFileDevice>

#include <windows.h>
// After windows.h, which they need.
#include <aclapi.h>
#include <io.h>

#include <array>

namespace m10 {

ProtecaoFicheiro ProtecaoFicheiro::ler(const QString& caminho)
{
    ProtecaoFicheiro protecao;
    const QString nativo = QDir::toNativeSeparators(caminho);
    PACL lista = nullptr;
    PSECURITY_DESCRIPTOR descritor = nullptr;
    // Any failure here leaves the descriptor empty, so nothing is applied later. This covers a
    // file that does not exist yet, or security that cannot be read.
    if (GetNamedSecurityInfoW(reinterpret_cast<LPCWSTR>(nativo.utf16()), SE_FILE_OBJECT,
                              DACL_SECURITY_INFORMATION, nullptr, nullptr, &lista, nullptr,
                              &descritor) != ERROR_SUCCESS)
        return protecao;
    SECURITY_DESCRIPTOR_CONTROL controlo = 0;
    DWORD revisao = 0;
    // A protected DACL counts as the file's own. Otherwise the loop stops at the first entry
    // without INHERITED_ACE. A null list has no entries to look at.
    bool propria =
        GetSecurityDescriptorControl(descritor, &controlo, &revisao) && (controlo & SE_DACL_PROTECTED);
    for (DWORD i = 0; lista && !propria && i < lista->AceCount; ++i) {
        void* entrada = nullptr;
        if (GetAce(lista, i, &entrada) && !(static_cast<ACE_HEADER*>(entrada)->AceFlags & INHERITED_ACE))
            propria = true;
    }
    // A list that only repeats the folder's is what the new file gets anyway.
    if (propria)
        protecao.descritor_ = QByteArray(static_cast<const char*>(descritor),
                                         static_cast<qsizetype>(GetSecurityDescriptorLength(descritor)));
    LocalFree(descritor);
    return protecao;
}

Estado ProtecaoFicheiro::aplicarA(QFileDevice& ficheiro) const
{
    if (descritor_.isEmpty()) return {};
    // The temporary file is known by its handle only.
    const auto alca = reinterpret_cast<HANDLE>(_get_osfhandle(ficheiro.handle()));
    // 32768 wide characters fit the longest extended-length path. A result at or above the buffer
    // size is the size needed, not a path, so it is taken as a failure.
    std::array<wchar_t, 32768> nome{};
    const DWORD comprimento = GetFinalPathNameByHandleW(alca, nome.data(), static_cast<DWORD>(nome.size()),
                                                        FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    if (comprimento == 0 || comprimento >= nome.size()) return falhaSistema(GetLastError());

    auto* descritor = reinterpret_cast<PSECURITY_DESCRIPTOR>(const_cast<char*>(descritor_.constData()));
    BOOL presente = FALSE, omissao = FALSE;
    PACL lista = nullptr;
    SECURITY_DESCRIPTOR_CONTROL controlo = 0;
    DWORD revisao = 0;
    if (!GetSecurityDescriptorDacl(descritor, &presente, &lista, &omissao) ||
        !GetSecurityDescriptorControl(descritor, &controlo, &revisao))
        return falhaSistema(GetLastError());
    // The protection flag is set again so that the new file blocks or takes the folder's entries
    // as the old one did.
    const SECURITY_INFORMATION informacao =
        DACL_SECURITY_INFORMATION | ((controlo & SE_DACL_PROTECTED) ? PROTECTED_DACL_SECURITY_INFORMATION
                                                                    : UNPROTECTED_DACL_SECURITY_INFORMATION);
    const DWORD r = SetNamedSecurityInfoW(nome.data(), SE_FILE_OBJECT, informacao, nullptr, nullptr,
                                          presente ? lista : nullptr, nullptr);
    if (r != ERROR_SUCCESS) return falhaSistema(r);
    return {};
}

}  // namespace m10
