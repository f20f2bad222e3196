#pragma once

#include <QByteArray>
#include <QString>

namespace m10::teste {

// What a program wrote to its standard output or error, as text with LF line
// ends. A console program on Windows ends its lines with CR LF, as its console
// and Notepad expect; the same text is then compared on every system.
inline QString textoPrograma(const QByteArray& bytes)
{
    QString texto = QString::fromUtf8(bytes);
#ifdef Q_OS_WIN
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
#endif
    return texto;
}

}  // namespace m10::teste
