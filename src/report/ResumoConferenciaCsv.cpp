#include "report/ResumoConferenciaCsv.h"

#include "declaration/AvisosNif.h"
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

constexpr QByteArrayView MarcaOrdemBytes = "\xEF\xBB\xBF";

}  // namespace

QByteArray resumoConferenciaCsv(const ResumoConferencia& resumo)
{
    QString texto = linha({tituloResumoConferencia()});
    for (const ValorCabecalhoResumo& valor : resumo.cabecalho()) {
        QStringList campos{valor.rotulo, valor.valor};
        if (!valor.aviso.isEmpty()) campos.append(valor.aviso);
        texto += linha(campos);
    }
    texto += QStringLiteral("\r\n");

    QStringList titulos{QStringLiteral("Registo J02"), TituloNumeroFuncionario, TituloNifFuncionario};
    for (Coluna c : Colunas) titulos.append(tituloColuna(c));
    titulos.append(TituloAviso);
    texto += linha(titulos);
    for (const LinhaResumoConferencia& l : resumo.linhas) {
        QStringList campos{QString::number(l.slot), l.numero, l.nif};
        for (const Moeda& m : l.montantes) campos.append(textoMontante(m, EstiloMontante::Folha));
        campos.append(l.nifValido ? QString() : TextoNifInvalido);
        texto += linha(campos);
    }
    QStringList totais{RotuloTotais, QString(), QString()};
    for (const Moeda& m : resumo.totais) totais.append(textoMontante(m, EstiloMontante::Folha));
    totais.append(QString());
    texto += linha(totais);

    return MarcaOrdemBytes.toByteArray() + texto.toUtf8();
}

bool eResumoConferenciaCsv(QByteArrayView inicio)
{
    return inicio.startsWith(MarcaOrdemBytes.toByteArray() + linha({tituloResumoConferencia()}).toUtf8());
}

}  // namespace m10
