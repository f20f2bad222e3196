/*
 * Passes a QTextStream's UTF-8 on. On Windows, a stream that is a console gets it as UTF-16 text
 * through WriteConsoleW. Any other stream gets the raw bytes through a QFile opened on the C
 * stream.
 */
#include "platform/sistema/SaidaConsola.h"

#include <algorithm>

#ifdef Q_OS_WIN
#include <io.h>
#include <windows.h>
#endif

namespace m10 {

SaidaConsola::SaidaConsola(FILE* fluxo)
{
#ifdef Q_OS_WIN
    const auto pega = reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(fluxo)));
    DWORD modo = 0;
    // Only a real console answers GetConsoleMode; a redirected stream takes the QFile path.
    if (pega != INVALID_HANDLE_VALUE && GetConsoleMode(pega, &modo)) consola_ = pega;
#endif
    if (consola_ == nullptr) ficheiro_.open(fluxo, QIODevice::WriteOnly);
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 SaidaConsola::readData(char*, qint64)
{
    // The device is write-only, so any read fails.
    return -1;
}

qint64 SaidaConsola::writeData(const char* dados, qint64 tamanho)
{
#ifdef Q_OS_WIN
    if (consola_ != nullptr) {
        const QString texto = utf8_.decode(QByteArrayView(dados, tamanho));
        for (qsizetype feito = 0; feito < texto.size();) {
            DWORD escritos = 0;
            // In parts, as old consoles take no more at once; a pair of
            // surrogates stays in one.
            qsizetype parte = std::min<qsizetype>(texto.size() - feito, 8192);
            // E.g. with 8193 units left and a high surrogate as the 8192nd, 8191 go now and the
            // pair goes in the next part.
            if (feito + parte < texto.size() && texto.at(feito + parte - 1).isHighSurrogate()) --parte;
            if (!WriteConsoleW(consola_, texto.utf16() + feito, static_cast<DWORD>(parte), &escritos,
                               nullptr) ||
                escritos == 0)
                return -1;
            feito += escritos;
        }
        // Every byte is reported as taken, since the decoder has consumed them even while it holds
        // part of a character.
        return tamanho;
    }
#endif
    const qint64 escritos = ficheiro_.write(dados, tamanho);
    // Flushed each time, so every write reaches the stream at once.
    ficheiro_.flush();
    return escritos;
}

}  // namespace m10
