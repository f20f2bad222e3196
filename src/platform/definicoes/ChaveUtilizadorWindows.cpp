#include "platform/definicoes/ChaveUtilizador.h"

#include <windows.h>
// After windows.h, which it needs.
#include <wincrypt.h>
// After wincrypt.h, whose types it uses.
#include <dpapi.h>

namespace m10 {
namespace {

// The program's own: what another program protected for this user is not
// opened as ours, nor ours by a program that lacks it.
constexpr char Entropia[] = "Modelo10-Viduva10-PassWord";

DATA_BLOB blob(const QByteArray& bytes)
{
    return {static_cast<DWORD>(bytes.size()), reinterpret_cast<BYTE*>(const_cast<char*>(bytes.constData()))};
}

DATA_BLOB entropia()
{
    return {static_cast<DWORD>(sizeof(Entropia) - 1), reinterpret_cast<BYTE*>(const_cast<char*>(Entropia))};
}

}  // namespace

bool ChaveUtilizador::existe()
{
    return true;
}

Resultado<QByteArray> ChaveUtilizador::proteger(const QByteArray& segredo)
{
    DATA_BLOB entrada = blob(segredo);
    DATA_BLOB chave = entropia();
    DATA_BLOB saida{};
    // Never a prompt of the system's: the program may run with nobody in front of it.
    if (!CryptProtectData(&entrada, L"Modelo 10", &chave, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &saida)) {
        const DWORD codigo = GetLastError();
        return Falha{
            Origem::Configuracao,
            QStringLiteral("o Windows não protegeu a palavra-passe com a chave do utilizador (erro n.º %1).")
                .arg(codigo),
            codigo};
    }
    QByteArray protegido(reinterpret_cast<const char*>(saida.pbData), static_cast<qsizetype>(saida.cbData));
    LocalFree(saida.pbData);
    return protegido;
}

Resultado<QByteArray> ChaveUtilizador::abrir(const QByteArray& protegido)
{
    DATA_BLOB entrada = blob(protegido);
    DATA_BLOB chave = entropia();
    DATA_BLOB saida{};
    if (!CryptUnprotectData(&entrada, nullptr, &chave, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN, &saida)) {
        // Another user's or another computer's key, this user's key after an
        // administrator reset the Windows password, or a damaged value: the
        // system does not tell them apart.
        const DWORD codigo = GetLastError();
        return Falha{
            Origem::Configuracao,
            QStringLiteral("só o utilizador do Windows que a guardou, no computador onde a guardou, a "
                           "pode abrir; foi guardada por outro utilizador ou noutro computador, a "
                           "palavra-passe do Windows deste utilizador foi reposta por um administrador, "
                           "ou o valor está danificado (erro do Windows n.º %1).")
                .arg(codigo),
            codigo, Causa::PasswordInacessivel};
    }
    QByteArray segredo(reinterpret_cast<const char*>(saida.pbData), static_cast<qsizetype>(saida.cbData));
    SecureZeroMemory(saida.pbData, saida.cbData);
    LocalFree(saida.pbData);
    return segredo;
}

}  // namespace m10
