/*
 * Turns a TabelaResumo into CSV text and recognises such a file by its first line. Fields are
 * quoted only when needed. Writing and checking share one line builder, so the check expects
 * exactly the bytes that were written.
 */
#include "report/ResumoCsv.h"

#include "declaration/TextoMontante.h"

namespace m10 {
namespace {

// Quoted only where a field separator, a quote or a line end would break the line.
QString campo(const QString& valor)
{
    if (!valor.contains(u';') && !valor.contains(u'"') && !valor.contains(u'\n') && !valor.contains(u'\r')) {
        return valor;
    }
    QString citado = valor;
    // Inner quotes are doubled: a"b becomes "a""b".
    citado.replace(u'"', QStringLiteral("\"\""));
    return u'"' + citado + u'"';
}

QString linha(const QStringList& campos)
{
    QStringList citados;
    citados.reserve(campos.size());
    for (const QString& valor : campos) citados.append(campo(valor));
    return citados.join(u';') + QStringLiteral("\r\n");
}

QString linha(const QList<CelulaResumo>& celulas)
{
    QStringList campos;
    campos.reserve(celulas.size());
    for (const CelulaResumo& c : celulas)
        campos.append(c.montante ? textoMontante(*c.montante, EstiloMontante::Folha) : c.texto);
    return linha(campos);
}

constexpr QByteArrayView MarcaOrdemBytes = "\xEF\xBB\xBF";

}  // namespace

QByteArray resumoCsv(const TabelaResumo& tabela)
{
    QString texto = linha(QStringList{tabela.titulo});
    for (const ValorCabecalhoResumo& valor : tabela.cabecalho) {
        QStringList campos{valor.rotulo, valor.valor};
        // The warning becomes a third field only when there is one.
        if (!valor.aviso.isEmpty()) campos.append(valor.aviso);
        texto += linha(campos);
    }
    // The empty line between the header's values and the table.
    texto += QStringLiteral("\r\n");

    QStringList titulos;
    for (const ColunaResumo& coluna : tabela.colunas) titulos.append(coluna.titulo);
    texto += linha(titulos);
    for (const QList<CelulaResumo>& l : tabela.linhas) texto += linha(l);
    texto += linha(tabela.totais);

    return MarcaOrdemBytes.toByteArray() + texto.toUtf8();
}

bool eResumoCsv(QByteArrayView inicio, const QString& titulo)
{
    // The title goes through the same quoting as when it was written, so a title containing ';'
    // still matches.
    return inicio.startsWith(MarcaOrdemBytes.toByteArray() + linha(QStringList{titulo}).toUtf8());
}

}  // namespace m10
