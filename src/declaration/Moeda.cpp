#include "declaration/Moeda.h"

#include <QLocale>
#include <QtNumeric>
#include <QRegularExpression>

#include <cmath>
#include <limits>

namespace m10 {
namespace {

Falha falhaNumero(QStringView texto)
{
    return {0, QStringLiteral("O valor \"%1\" não é um número.").arg(texto)};
}

Falha falhaIntervalo(QStringView texto)
{
    return {0, QStringLiteral("O valor \"%1\" está fora do intervalo dos montantes.").arg(texto)};
}

// Exponents beyond this cannot give a representable non-zero amount.
constexpr int ExpoenteMaximo = 100000;

}  // namespace

Resultado<Moeda> Moeda::deTexto(QStringView original)
{
    const QStringView texto = original.trimmed();
    qsizetype i = 0;
    bool negativo = false;
    if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
        negativo = texto[i] == u'-';
        ++i;
    }

    QString digitos;  // every mantissa digit, the point removed
    int casasDecimais = 0;
    bool ponto = false;
    for (; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c >= u'0' && c <= u'9') {
            digitos.append(c);
            if (ponto) ++casasDecimais;
        } else if (c == u'.' && !ponto) {
            ponto = true;
        } else {
            break;
        }
    }
    if (digitos.isEmpty()) return falhaNumero(original);

    qint64 expoente = 0;
    if (i < texto.size() && (texto[i] == u'e' || texto[i] == u'E')) {
        ++i;
        bool expoenteNegativo = false;
        if (i < texto.size() && (texto[i] == u'-' || texto[i] == u'+')) {
            expoenteNegativo = texto[i] == u'-';
            ++i;
        }
        const qsizetype inicio = i;
        for (; i < texto.size() && texto[i] >= u'0' && texto[i] <= u'9'; ++i) {
            if (expoente < ExpoenteMaximo) expoente = expoente * 10 + (texto[i].unicode() - u'0');
        }
        if (i == inicio) return falhaNumero(original);
        if (expoenteNegativo) expoente = -expoente;
    }
    if (i != texto.size()) return falhaNumero(original);

    // The value is digitos × 10^(deslocamento) ten-thousandths.
    qsizetype primeiro = 0;
    while (primeiro < digitos.size() - 1 && digitos[primeiro] == u'0') ++primeiro;
    digitos = digitos.mid(primeiro);
    if (digitos == u"0") return Moeda();
    const qint64 deslocamento = expoente - casasDecimais + 4;

    QString inteiros = digitos;
    bool arredondarParaCima = false;
    if (deslocamento >= 0) {
        if (deslocamento > 19) return falhaIntervalo(original);
        inteiros.append(QString(static_cast<qsizetype>(deslocamento), u'0'));
    } else {
        const qint64 cortadas = -deslocamento;
        if (cortadas > digitos.size() + 1) return Moeda();  // far below half a ten-thousandth
        const qsizetype ficam = digitos.size() - static_cast<qsizetype>(cortadas);
        const QString resto = ficam >= 0 ? digitos.mid(ficam) : u'0' + digitos;
        inteiros = ficam > 0 ? digitos.left(ficam) : QStringLiteral("0");
        const QChar primeiroResto = resto[0];
        const bool restoDepoisDoMeio = resto.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        if (primeiroResto > u'5' || (primeiroResto == u'5' && restoDepoisDoMeio)) {
            arredondarParaCima = true;
        } else if (primeiroResto == u'5') {
            arredondarParaCima = (inteiros.back().unicode() - u'0') % 2 == 1;  // half to even
        }
    }

    if (inteiros.size() > 19) return falhaIntervalo(original);
    quint64 magnitude = 0;  // at most 19 digits: fits
    for (const QChar c : inteiros) magnitude = magnitude * 10 + (c.unicode() - u'0');
    if (arredondarParaCima) ++magnitude;
    // The negative side reaches one further than the positive.
    const quint64 limite = static_cast<quint64>(std::numeric_limits<qint64>::max()) + (negativo ? 1 : 0);
    if (magnitude > limite) return falhaIntervalo(original);
    return Moeda(static_cast<qint64>(negativo ? 0 - magnitude : magnitude));
}

Resultado<Moeda> Moeda::deValor(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return Falha{0, QStringLiteral("O valor está vazio (NULL).")};
    switch (valor.typeId()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Long:
    case QMetaType::LongLong: {
        const qint64 inteiro = valor.toLongLong();
        qint64 resultado = 0;
        if (qMulOverflow(inteiro, Escala, &resultado)) return falhaIntervalo(valor.toString());
        return Moeda(resultado);
    }
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const quint64 inteiro = valor.toULongLong();
        if (inteiro > static_cast<quint64>(std::numeric_limits<qint64>::max() / Escala)) {
            return falhaIntervalo(valor.toString());
        }
        return Moeda(static_cast<qint64>(inteiro) * Escala);
    }
    case QMetaType::Double:
    case QMetaType::Float: {
        const double real = valor.toDouble();
        if (!std::isfinite(real)) return falhaNumero(valor.toString());
        // The shortest text that reads back as the same double is the decimal
        // the database meant.
        return deTexto(QString::number(real, 'g', QLocale::FloatingPointShortest));
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return deTexto(valor.toString());
    default:
        return falhaNumero(valor.toString());
    }
}

Resultado<Moeda> Moeda::somar(Moeda outra) const
{
    qint64 resultado = 0;
    if (qAddOverflow(valor_, outra.valor_, &resultado)) {
        return Falha{0, QStringLiteral("A soma de %1 com %2 está fora do intervalo dos montantes.")
                            .arg(textoEuros(), outra.textoEuros())};
    }
    return Moeda(resultado);
}

Resultado<Moeda> Moeda::subtrair(Moeda outra) const
{
    qint64 resultado = 0;
    if (qSubOverflow(valor_, outra.valor_, &resultado)) {
        return Falha{0, QStringLiteral("A diferença entre %1 e %2 está fora do intervalo dos montantes.")
                            .arg(textoEuros(), outra.textoEuros())};
    }
    return Moeda(resultado);
}

namespace {

QString textoComFracao(qint64 valor, quint64 divisor, int casas, bool cortarZeros)
{
    const bool negativo = valor < 0;
    const quint64 magnitude = negativo ? 0 - static_cast<quint64>(valor) : static_cast<quint64>(valor);
    QString texto = negativo ? QStringLiteral("-") : QString();
    texto += QString::number(magnitude / divisor);
    QString fracao = QString::number(magnitude % divisor).rightJustified(casas, u'0');
    if (cortarZeros) {
        while (fracao.endsWith(u'0')) fracao.chop(1);
    }
    if (!fracao.isEmpty()) texto += u'.' + fracao;
    return texto;
}

}  // namespace

QString Moeda::textoCentimos() const
{
    return textoComFracao(valor_, 100, 2, true);
}

QString Moeda::textoEuros() const
{
    return textoComFracao(valor_, Escala, 4, false);
}

}  // namespace m10
