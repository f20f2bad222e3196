#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace m10 {

// One byte per character in the Windows-1252 code page, the one the tax
// administration's files are read in; "?" for a character it lacks. A
// character outside the 16-bit range (a surrogate pair) also gives a single
// "?", so the byte count equals the character count.
QByteArray paraWindows1252(QStringView texto);

// The same bytes written at `destino` (room for bytesWindows1252(texto) bytes);
// returns the position after them.
char* escreverWindows1252(char* destino, QStringView texto);

// How many bytes the text gives: its characters, a surrogate pair counting once.
qsizetype bytesWindows1252(QStringView texto);

// The text of Windows-1252 bytes, each byte one character.
QString deWindows1252(QByteArrayView bytes);

// True when every character has a byte of its own in the code page, so that
// deWindows1252(paraWindows1252(texto)) gives the text back.
bool cabeEmWindows1252(QStringView texto);

// True when the text holds a control character (C0, DEL or C1), which would
// break a line of fixed-width records.
bool temCaracterControlo(QStringView texto);

}  // namespace m10
