/*
 * On systems without the user's key, existe answers false, and proteger and abrir always fail with
 * Origem::Configuracao.
 */
#include "platform/definicoes/ChaveUtilizador.h"

namespace m10 {

bool ChaveUtilizador::existe()
{
    return false;
}

Resultado<QByteArray> ChaveUtilizador::proteger(const QByteArray&)
{
    return Falha{
        Origem::Configuracao,
        QStringLiteral("este sistema não tem uma chave do utilizador com que proteger a palavra-passe.")};
}

Resultado<QByteArray> ChaveUtilizador::abrir(const QByteArray&)
{
    // Cause PasswordInacessivel lets the reader word this as a password to store again, not a
    // damaged file.
    return Falha{Origem::Configuracao,
                 QStringLiteral("foi protegida no Windows com a chave do utilizador que a guardou, e só esse "
                                "utilizador, nesse computador, a pode abrir."),
                 std::nullopt, Causa::PasswordInacessivel};
}

}  // namespace m10
