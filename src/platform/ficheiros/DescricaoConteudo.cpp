#include "platform/ficheiros/DescricaoConteudo.h"

#include "declaration/execucao/InicioDeclaracao.h"

#include <algorithm>
#include <array>

namespace m10 {
namespace {

struct Assinatura {
    QByteArrayView inicio;
    const char* descricao;
};

// Formats told by their first bytes alone.
constexpr std::array Assinaturas{
    Assinatura{"%PDF-", "um documento PDF"},
    // With its terminating zero: every SQLite database file, whatever its name.
    Assinatura{QByteArrayView("SQLite format 3", 16), "uma base de dados"},
    Assinatura{"\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", "uma folha de cálculo ou outro documento de escritório"},
    Assinatura{"{\\rtf", "um documento de texto formatado (RTF)"},
    Assinatura{"\x89PNG", "uma imagem"},
    Assinatura{"\xFF\xD8\xFF", "uma imagem"},
    Assinatura{"GIF8", "uma imagem"},
    Assinatura{"\x1F\x8B", "um arquivo comprimido"},
    Assinatura{"7z\xBC\xAF\x27\x1C", "um arquivo comprimido"},
    Assinatura{"Rar!", "um arquivo comprimido"},
    Assinatura{"MZ", "um programa"},
    Assinatura{"\x7F"
               "ELF",
               "um programa"},
};

// Office documents are ZIP archives: the names of their first entries say
// which kind.
QString descreverZip(QByteArrayView inicio)
{
    const auto tem = [&](QByteArrayView parte) { return inicio.indexOf(parte) >= 0; };
    if (tem("opendocument.spreadsheet") || tem("xl/")) return QStringLiteral("uma folha de cálculo");
    if (tem("opendocument.text") || tem("word/"))
        return QStringLiteral("um documento de processador de texto");
    if (tem("opendocument.presentation") || tem("ppt/")) return QStringLiteral("uma apresentação");
    return QStringLiteral("um arquivo ZIP");
}

// Text has no control characters but line ends, tabs and form feeds, in any
// one-byte code page or UTF-8.
bool pareceTexto(QByteArrayView inicio)
{
    if (inicio.startsWith("\xFF\xFE") || inicio.startsWith("\xFE\xFF")) return true;  // UTF-16
    return std::none_of(inicio.begin(), inicio.end(), [](char c) {
        const auto b = static_cast<unsigned char>(c);
        return b < 0x20 && b != '\t' && b != '\n' && b != '\r' && b != '\f';
    });
}

}  // namespace

QString descreverConteudo(QByteArrayView inicio)
{
    if (inicio.isEmpty()) return QStringLiteral("um ficheiro vazio");
    if (comecaComoDeclaracao(inicio)) return QStringLiteral("uma declaração Modelo 10");
    for (const Assinatura& assinatura : Assinaturas) {
        if (inicio.startsWith(assinatura.inicio)) return QString::fromUtf8(assinatura.descricao);
    }
    if (inicio.startsWith("PK\x03\x04")) return descreverZip(inicio);
    if (pareceTexto(inicio)) return QStringLiteral("um ficheiro de texto");
    return QStringLiteral("um ficheiro binário");
}

}  // namespace m10
