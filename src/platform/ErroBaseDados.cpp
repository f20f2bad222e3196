#include "platform/ErroBaseDados.h"

#include <QRegularExpression>

namespace m10 {

namespace {

qint64 NumeroNativo(const QString& codigo)
{
    // ODBC may report several records ("208;8180"): the first is the cause.
    static const QRegularExpression numero(QStringLiteral("^\\s*(-?\\d+)"));
    const auto encontrado = numero.match(codigo);
    return encontrado.hasMatch() ? encontrado.captured(1).toLongLong() : 0;
}

QString TextoBaseDados(const QSqlError& erro)
{
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty()) texto = erro.driverText().trimmed();
    static const QRegularExpression etiquetas(QStringLiteral("\\[[^\\]]*\\]"));
    texto.remove(etiquetas);
    return texto.simplified();
}

}  // namespace

Falha FalhaBaseDados(const QSqlError& erro, const QString& introducao)
{
    const QString texto = TextoBaseDados(erro);
    return Falha{NumeroNativo(erro.nativeErrorCode()), texto.isEmpty() ? introducao + u'.' : introducao + QStringLiteral(": ") + texto};
}

}  // namespace m10
