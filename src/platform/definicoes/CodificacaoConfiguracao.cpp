/*
 * Turns the settings file's bytes into text with LF line ends, and turns text back into bytes in
 * the encoding recorded when it was read. descodificarConfiguracao chooses the encoding from the
 * byte-order mark (UTF-16 LE, UTF-16 BE, UTF-8). Without a mark it tries UTF-8 and falls back to
 * Windows-1252. It also records whether lines ended in CR LF, so codificarConfiguracao can undo
 * each step. A mark saying UTF-16 over content that is not UTF-16 gives nothing.
 */
#include "platform/definicoes/CodificacaoConfiguracao.h"

#include "declaration/ficheiro/Windows1252.h"

#include <QStringDecoder>
#include <QStringEncoder>

namespace m10 {
namespace {

const QByteArray MarcaUtf8("\xEF\xBB\xBF");
const QByteArray MarcaUtf16Le("\xFF\xFE");
const QByteArray MarcaUtf16Be("\xFE\xFF");

std::optional<QString> descodificar(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    QStringDecoder decodificador(encoding, QStringConverter::Flag::Stateless);
    QString texto = decodificador(bytes);
    // Invalid input sets hasError, and nothing is returned so the caller can try another encoding.
    if (decodificador.hasError()) return std::nullopt;
    return texto;
}

// Qt's decoder lets half a character or half a pair through.
std::optional<QString> descodificarUtf16(QStringConverter::Encoding encoding, QByteArrayView bytes)
{
    // An odd count leaves half a code unit at the end, e.g. five bytes after the mark.
    if (bytes.size() % 2 != 0) return std::nullopt;
    std::optional<QString> texto = descodificar(encoding, bytes);
    // isValidUtf16 rejects an unpaired surrogate, e.g. a high surrogate with no low one after it.
    if (!texto || !QStringView(*texto).isValidUtf16()) return std::nullopt;
    return texto;
}

QByteArray codificar(QStringConverter::Encoding encoding, const QString& texto)
{
    QStringEncoder codificador(encoding);
    const QByteArray bytes = codificador(texto);
    return bytes;
}

}  // namespace

std::optional<ConfiguracaoDescodificada> descodificarConfiguracao(const QByteArray& bytes)
{
    using Texto = CodificacaoConfiguracao::Texto;
    ConfiguracaoDescodificada lida;
    std::optional<QString> texto;
    // The bytes FF and FE never occur in UTF-8, so a UTF-16 mark cannot be mistaken for UTF-8
    // text.
    if (bytes.startsWith(MarcaUtf16Le)) {
        lida.codificacao.texto = Texto::Utf16Le;
        texto =
            descodificarUtf16(QStringConverter::Utf16LE, QByteArrayView(bytes).sliced(MarcaUtf16Le.size()));
    } else if (bytes.startsWith(MarcaUtf16Be)) {
        lida.codificacao.texto = Texto::Utf16Be;
        texto =
            descodificarUtf16(QStringConverter::Utf16BE, QByteArrayView(bytes).sliced(MarcaUtf16Be.size()));
    } else if (bytes.startsWith(MarcaUtf8)) {
        // The encoding stays Utf8ComMarca even when the bytes fall back to Windows-1252, so the
        // file is written back as UTF-8 with its mark.
        lida.codificacao.texto = Texto::Utf8ComMarca;
        texto = descodificar(QStringConverter::Utf8, QByteArrayView(bytes).sliced(MarcaUtf8.size()));
        // Notepad never writes this; the bytes are still read one by one.
        if (!texto) texto = deWindows1252(QByteArrayView(bytes).sliced(MarcaUtf8.size()));
    } else {
        // With no mark, valid UTF-8 (plain ASCII included) keeps the default Texto::Utf8.
        texto = descodificar(QStringConverter::Utf8, bytes);
        if (!texto) {
            lida.codificacao.texto = Texto::Windows1252;
            texto = deWindows1252(bytes);
        }
    }
    if (!texto) return std::nullopt;
    // One CR LF is enough: a file mixing both endings is written back with CR LF on every line.
    lida.codificacao.crlf = texto->contains(QStringLiteral("\r\n"));
    texto->replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    lida.texto = std::move(*texto);
    return lida;
}

QByteArray codificarConfiguracao(const QString& texto, CodificacaoConfiguracao codificacao)
{
    using Texto = CodificacaoConfiguracao::Texto;
    QString linhas = texto;
    if (codificacao.crlf) linhas.replace(u'\n', QStringLiteral("\r\n"));
    // A character Windows-1252 lacks switches the whole file to UTF-8 with its mark, rather than
    // replacing that character.
    if (codificacao.texto == Texto::Windows1252 && !cabeEmWindows1252(linhas))
        codificacao.texto = Texto::Utf8ComMarca;
    switch (codificacao.texto) {
        case Texto::Utf8:
            return linhas.toUtf8();
        case Texto::Utf8ComMarca:
            return MarcaUtf8 + linhas.toUtf8();
        case Texto::Utf16Le:
            return MarcaUtf16Le + codificar(QStringConverter::Utf16LE, linhas);
        case Texto::Utf16Be:
            return MarcaUtf16Be + codificar(QStringConverter::Utf16BE, linhas);
        case Texto::Windows1252:
            return paraWindows1252(linhas);
    }
    // Reached only by a value outside the enum.
    return linhas.toUtf8();
}

}  // namespace m10
