#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace m10 {

// How the settings file was saved, so that it is read whatever Notepad
// offered and written back as it was: UTF-8 with or without its byte-order
// mark, "Unicode" (UTF-16 with the mark, either byte order), or "ANSI"
// (Windows-1252: bytes that are not UTF-8). Lines end in CR LF or LF alone.
struct CodificacaoConfiguracao {
    enum class Texto { Utf8, Utf8ComMarca, Utf16Le, Utf16Be, Windows1252 };
    Texto texto = Texto::Utf8;
    bool crlf = false;
};

struct ConfiguracaoDescodificada {
    QString texto;  // without the mark, lines ending in LF alone
    CodificacaoConfiguracao codificacao;
};

// Nothing when a byte-order mark says UTF-16 and what follows is not.
std::optional<ConfiguracaoDescodificada> descodificarConfiguracao(const QByteArray& bytes);

// The text (lines ending in LF) in that encoding. Text that "ANSI" cannot
// hold goes in UTF-8 with its mark, which Notepad reads too: no character is
// ever replaced.
QByteArray codificarConfiguracao(const QString& texto, CodificacaoConfiguracao codificacao);

}  // namespace m10
