/*
 * Turns database QVariants into text. TextoValor dispatches on the stored type, and
 * TextoNumeroInteiro post-processes TextoValor's output to drop a fraction made only of zeros.
 */
#include "declaration/TextoValor.h"

#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace m10 {

QString TextoValor(const QVariant& valor)
{
    // Both an invalid QVariant and a SQL NULL give the empty text.
    if (!valor.isValid() || valor.isNull()) return {};
    switch (valor.typeId()) {
        case QMetaType::QString:
            return valor.toString();
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::Long:
        case QMetaType::LongLong:
            return QString::number(valor.toLongLong());
        case QMetaType::UInt:
        case QMetaType::UShort:
        case QMetaType::UChar:
        case QMetaType::ULong:
        case QMetaType::ULongLong:
            return QString::number(valor.toULongLong());
        case QMetaType::Double:
        case QMetaType::Float: {
            const double real = valor.toDouble();
            // Whole numbers within the exact range of a double read as plain digits.
            if (std::isfinite(real) && std::trunc(real) == real && std::fabs(real) < 9007199254740992.0) {
                // 2^53 is the bound below which every whole double is exact, so 3.0 gives "3"
                // rather than a floating form.
                return QString::number(static_cast<qint64>(real));
            }
            // Any other value is given as the shortest text that reads back as the same double;
            // 0.1 gives "0.1".
            return QString::number(real, 'g', QLocale::FloatingPointShortest);
        }
        default:
            // Other types, such as a date or a decimal held as text, use QVariant's own
            // conversion.
            return valor.toString();
    }
}

QString TextoNumeroInteiro(const QVariant& valor)
{
    QString texto = TextoValor(valor);
    // The pattern also matches "7." with no zeros, giving "7". "12.50" does not match and stays as
    // it is.
    static const QRegularExpression fracaoNula(QStringLiteral("^([+-]?\\d+)\\.0*$"));
    const QRegularExpressionMatch encontrado = fracaoNula.match(texto);
    if (encontrado.hasMatch()) texto = encontrado.captured(1);
    return texto;
}

}  // namespace m10
