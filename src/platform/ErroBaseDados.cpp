#include "platform/ErroBaseDados.h"

#include <QRegularExpression>

namespace m10 {

namespace {

qint64 NumeroNativo(const QString& codigo)
{
    // ODBC may report several records ("0;18456"): the first with a number of its own is the cause.
    for (const QString& parte : codigo.split(u';')) {
        bool numero = false;
        const qint64 valor = parte.trimmed().toLongLong(&numero);
        if (numero && valor != 0) return valor;
    }
    return 0;
}

QString TextoBaseDados(const QSqlError& erro)
{
    QString texto = erro.databaseText().trimmed();
    if (texto.isEmpty()) texto = erro.driverText().trimmed();
    static const QRegularExpression etiquetas(QStringLiteral("\\[[^\\]]*\\]"));
    texto.remove(etiquetas);
    // FreeTDS adds this to every failed connection; alone it says nothing more than the lead does.
    const QString generico = QStringLiteral("Unable to connect to data source");
    const QString especifico = QString(texto).remove(generico).simplified();
    return especifico.isEmpty() ? texto.simplified() : especifico;
}

}  // namespace

Falha FalhaBaseDados(const QSqlError& erro, const QString& introducao)
{
    const QString texto = TextoBaseDados(erro);
    const qint64 numero = NumeroNativo(erro.nativeErrorCode());
    // SQL Server's "invalid object name" and "invalid column name"; SQLite's own words.
    const bool inexistente = numero == 208 || numero == 207 || texto.contains(QStringLiteral("no such table")) ||
                             texto.contains(QStringLiteral("no such column"));
    return Falha{numero, texto.isEmpty() ? introducao + u'.' : introducao + QStringLiteral(": ") + texto,
                 inexistente ? Causa::ObjetoInexistente : Causa::Outra};
}

}  // namespace m10
