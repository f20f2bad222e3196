/*
 * Decides when a login uses the session's own credentials, and which user that is. On Windows
 * every Windows login counts as the session's; elsewhere only one that names no user does, made by
 * FreeTDS with the Kerberos ticket. semContaDigitada drops the typed name and password from such
 * settings.
 */
#include "platform/motores/LoginDaSessao.h"

#include "platform/motores/BilheteKerberos.h"
#include "platform/motores/ControladorOdbc.h"

#ifdef Q_OS_WIN
#include <windows.h>
// Only after windows.h, whose types it takes.
#define SECURITY_WIN32
#include <security.h>

#include <array>
#endif

namespace m10 {

bool loginWindowsDaSessao()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

bool loginDaSessao(const DefinicoesLigacao& definicoes)
{
    // Example: Windows authentication with a named user is the session's own on Windows, but
    // elsewhere it is a typed domain account.
    return definicoes.autenticacao == ModoAutenticacao::Windows &&
           (loginWindowsDaSessao() || definicoes.utilizador.isEmpty());
}

DefinicoesLigacao semContaDigitada(DefinicoesLigacao definicoes)
{
    if (loginDaSessao(definicoes)) {
        definicoes.utilizador.clear();
        definicoes.password.clear();
    }
    return definicoes;
}

bool ligacaoDaSessao(const DescricaoLigacao& descricao)
{
    // Decided by the driver, not the platform: with a SQL Server driver, a Windows login is the
    // session's whatever user is named.
    return descricao.autenticacao == ModoAutenticacao::Windows &&
           (familiaControlador(descricao.controlador) == FamiliaControlador::SqlServer ||
            descricao.utilizador.isEmpty());
}

QString utilizadorSessaoWindows()
{
#ifdef Q_OS_WIN
    std::array<wchar_t, 512> nome{};
    ULONG tamanho = static_cast<ULONG>(nome.size());
    // On success tamanho holds the characters written, without the terminator.
    if (GetUserNameExW(NameSamCompatible, nome.data(), &tamanho))
        return QString::fromWCharArray(nome.data(), static_cast<qsizetype>(tamanho));
    // What Windows puts in every session's environment, should the call fail.
    const QString dominio = qEnvironmentVariable("USERDOMAIN");
    const QString utilizador = qEnvironmentVariable("USERNAME");
    // With no user name there is no user to name, so a lone domain is not returned.
    if (utilizador.isEmpty()) return {};
    return dominio.isEmpty() ? utilizador : dominio + u'\\' + utilizador;
#else
    return principalBilheteSessao();
#endif
}

}  // namespace m10
