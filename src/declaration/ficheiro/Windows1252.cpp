#include "declaration/ficheiro/Windows1252.h"

namespace m10 {
namespace {

// Bytes 0x80 to 0x9F hold typographic characters; 0 marks the five bytes the
// code page leaves unassigned. Every other byte is the Latin-1 character.
constexpr char16_t Bloco80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char byteDe(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i) {
        if (Bloco80[i] != 0 && Bloco80[i] == c) return static_cast<char>(0x80 + i);
    }
    return '?';
}

bool temByte(char16_t c)
{
    return byteDe(c) != '?' || c == u'?';
}

bool parDeSubstituicao(QStringView texto, qsizetype i)
{
    return texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate();
}

}  // namespace

char* escreverWindows1252(char* destino, QStringView texto)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (parDeSubstituicao(texto, i)) {
            *destino++ = '?';
            ++i;
        } else {
            *destino++ = byteDe(texto[i].unicode());
        }
    }
    return destino;
}

QByteArray paraWindows1252(QStringView texto)
{
    QByteArray bytes(bytesWindows1252(texto), '\0');
    escreverWindows1252(bytes.data(), texto);
    return bytes;
}

qsizetype bytesWindows1252(QStringView texto)
{
    qsizetype bytes = 0;
    for (qsizetype i = 0; i < texto.size(); ++i, ++bytes) {
        if (parDeSubstituicao(texto, i)) ++i;
    }
    return bytes;
}

QString deWindows1252(QByteArrayView bytes)
{
    QString texto(bytes.size(), Qt::Uninitialized);
    QChar* c = texto.data();
    for (const char byte : bytes) {
        const auto b = static_cast<unsigned char>(byte);
        // An unassigned byte is read as the C1 control of its value, as Windows does.
        *c++ = QChar(b >= 0x80 && b < 0xA0 && Bloco80[b - 0x80] != 0 ? Bloco80[b - 0x80] : char16_t(b));
    }
    return texto;
}

bool cabeEmWindows1252(QStringView texto)
{
    // (An unassigned byte read as its C1 control has no way back.)
    for (const QChar c : texto) {
        if (!temByte(c.unicode())) return false;
    }
    return true;
}

bool temCaracterControlo(QStringView texto)
{
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) return true;
    }
    return false;
}

}  // namespace m10
