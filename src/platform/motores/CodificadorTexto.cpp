/*
 * Turns a setting into a marked base64 string and back. Codificar appends a 16-bit checksum to the
 * text's UTF-8 bytes, mixes them with misturar and prefixes the marker. Descodificar checks the
 * marker, reverses each step, and refuses the value when the base64, the checksum or the UTF-8
 * does not hold. An empty value stays empty both ways.
 */
#include "platform/motores/CodificadorTexto.h"

#include <QByteArray>
#include <QStringDecoder>

namespace m10 {

// Obfuscation only: UTF-8 bytes and their checksum mixed with a fixed key, in
// base64, after a marker. Marker and checksum tell a stored value from one
// typed or cut by hand.

namespace {

constexpr QStringView Marca = u"m10:";
constexpr char Chave[] = "Modelo10-Declaracao-Anual";

// Each byte is XORed with the key byte at its position, cycling through the key, and with the low
// byte of i*7 (at i = 2 the extra mask is 14). XOR undoes itself, so the same call both mixes and
// unmixes.
QByteArray misturar(QByteArray bytes)
{
    // sizeof counts the literal's terminating NUL, which is not part of the key.
    constexpr qsizetype tamanho = sizeof(Chave) - 1;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(bytes[i] ^ Chave[i % tamanho] ^ static_cast<char>(i * 7));
    return bytes;
}

Falha falhaValor()
{
    return Falha{Origem::Configuracao,
                 QStringLiteral("Um valor do ficheiro de configuração não foi gravado por este programa "
                                "(foi alterado à mão?) e não pode ser lido. Apague o ficheiro de "
                                "configuração e volte a indicar o servidor.")};
}

}  // namespace

QString CodificadorTexto::Codificar(const QString& texto)
{
    if (texto.isEmpty()) return {};
    QByteArray bytes = texto.toUtf8();
    const quint16 soma = qChecksum(bytes);
    // The checksum goes high byte first: 0x1A2B appends 0x1A, then 0x2B. Descodificar compares
    // them in that order.
    bytes.append(static_cast<char>(soma >> 8)).append(static_cast<char>(soma & 0xFF));
    return Marca.toString() + QString::fromLatin1(misturar(bytes).toBase64());
}

Resultado<QString> CodificadorTexto::Descodificar(const QString& texto)
{
    if (texto.isEmpty()) return QString();
    if (!texto.startsWith(Marca)) return falhaValor();
    const QString base64 = texto.mid(Marca.size());
    if (base64.isEmpty()) return falhaValor();
    // toLatin1 would change a non-ASCII character, so such text is refused before it is decoded.
    for (const QChar c : base64) {
        if (c.unicode() > 127) return falhaValor();
    }
    const auto descodificado =
        QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    // Fewer than two bytes cannot hold even the checksum.
    if (!descodificado || descodificado.decoded.size() < 2) return falhaValor();
    const QByteArray bytes = misturar(descodificado.decoded);
    const QByteArray texto8 = bytes.left(bytes.size() - 2);
    const quint16 soma = qChecksum(texto8);
    if (static_cast<quint8>(bytes[bytes.size() - 2]) != (soma >> 8) ||
        static_cast<quint8>(bytes[bytes.size() - 1]) != (soma & 0xFF))
        return falhaValor();
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString resultado = utf8(texto8);
    // Bytes that pass the checksum but are not valid UTF-8 are refused too, rather than returned
    // with replacement characters.
    if (utf8.hasError()) return falhaValor();
    return resultado;
}

}  // namespace m10
