#pragma once

#include "declaration/TextoMontante.h"

#include <QByteArray>
#include <QString>

#include <ostream>

// Readable failure output for Qt strings and amounts: text as UTF-8, bytes with control
// and non-ASCII bytes escaped, so a misplaced CR or fill byte shows.
inline void PrintTo(const QString& texto, std::ostream* saida)
{
    *saida << '"' << texto.toStdString() << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* saida)
{
    *saida << '"';
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x20 && u < 0x7F && c != '\\') {
            *saida << c;
        } else {
            static const char hex[] = "0123456789ABCDEF";
            *saida << "\\x" << hex[u >> 4] << hex[u & 0xF];
        }
    }
    *saida << '"';
}

namespace m10 {
inline void PrintTo(Moeda valor, std::ostream* saida)
{
    *saida << textoMontante(valor, EstiloMontante::Exato).toStdString() << " EUR";
}
}  // namespace m10
