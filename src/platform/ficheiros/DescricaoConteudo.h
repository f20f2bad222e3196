#pragma once

#include <QByteArrayView>
#include <QString>

namespace m10 {

// How many bytes from a file's start `descreverConteudo` needs.
inline constexpr qsizetype BytesDescricaoConteudo = 4096;

// What a file looks like from its first bytes, with its article, for a
// message that refuses to replace it: "uma declaração Modelo 10", "um
// documento PDF", "uma folha de cálculo", "uma base de dados", "um ficheiro
// de texto", "um ficheiro binário", ...
QString descreverConteudo(QByteArrayView inicio);

}  // namespace m10
