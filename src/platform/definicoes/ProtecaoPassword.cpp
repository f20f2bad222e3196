/*
 * Turns a password into its stored form and back: under the user's key, as the marker followed by
 * base64, when ChaveUtilizador exists, and otherwise through CodificadorTexto. Abrir chooses the
 * path by the marker alone, so either form reads back.
 */
#include "platform/definicoes/ProtecaoPassword.h"

#include "platform/definicoes/ChaveUtilizador.h"
#include "platform/motores/CodificadorTexto.h"

#include <QByteArray>
#include <QStringDecoder>

namespace m10 {
namespace {

Falha falhaDanificada()
{
    return Falha{Origem::Configuracao, QStringLiteral("o valor está danificado."), std::nullopt,
                 Causa::PasswordInacessivel};
}

}  // namespace

Resultado<QString> ProtecaoPassword::Proteger(const QString& password)
{
    // No password (the embedded engine's) stays the empty text, as with every value.
    if (password.isEmpty() || !ChaveUtilizador::existe()) return CodificadorTexto::Codificar(password);
    const Resultado<QByteArray> protegida = ChaveUtilizador::proteger(password.toUtf8());
    // The key's own failure is passed on unchanged.
    if (!protegida) return protegida.falha();
    return MarcaChaveUtilizador.toString() + QString::fromLatin1(protegida->toBase64());
}

Resultado<QString> ProtecaoPassword::Abrir(const QString& guardada)
{
    if (!guardada.startsWith(MarcaChaveUtilizador)) return CodificadorTexto::Descodificar(guardada);
    const QString base64 = guardada.mid(MarcaChaveUtilizador.size());
    // Only ASCII may reach the base64 decoder.
    for (const QChar c : base64) {
        if (c.unicode() > 127) return falhaDanificada();
    }
    const auto bytes =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // The marker alone, "dpapi:", is a damaged value, never an empty password.
    if (!bytes || bytes.decoded.isEmpty()) return falhaDanificada();
    const Resultado<QByteArray> aberta = ChaveUtilizador::abrir(bytes.decoded);
    if (!aberta) return aberta.falha();
    // A stateful decoder reports invalid UTF-8 through hasError, which is turned into the
    // damaged-value failure.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString password = utf8(*aberta);
    if (utf8.hasError()) return falhaDanificada();
    return password;
}

}  // namespace m10
