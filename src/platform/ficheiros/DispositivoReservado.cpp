#include "platform/ficheiros/DispositivoReservado.h"

#include <array>

namespace m10 {

QString dispositivoReservado(const QString& nomeFicheiro)
{
    // Windows looks at the name before its first dot, spaces at its end ignored.
    QStringView base(nomeFicheiro);
    if (const qsizetype ponto = base.indexOf(u'.'); ponto >= 0) base = base.left(ponto);
    while (base.endsWith(u' ')) base.chop(1);
    const QString nome = base.toString().toUpper();

    static const std::array<QString, 4> Sozinhos{QStringLiteral("CON"), QStringLiteral("PRN"),
                                                 QStringLiteral("AUX"), QStringLiteral("NUL")};
    for (const QString& sozinho : Sozinhos) {
        if (nome == sozinho) return nome;
    }
    // The ports, numbered 1 to 9; the superscripts ¹²³ count as digits there.
    if (nome.size() == 4 &&
        (nome.startsWith(QStringLiteral("COM")) || nome.startsWith(QStringLiteral("LPT")))) {
        const QChar numero = nome.back();
        if ((numero >= u'1' && numero <= u'9') || numero == u'\u00B9' || numero == u'\u00B2' ||
            numero == u'\u00B3')
            return nome;
    }
    return {};
}

}  // namespace m10
