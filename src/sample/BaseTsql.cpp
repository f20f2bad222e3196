/*
 * Produces the T-SQL text that recreates the same table lists on SQL Server, as separate requests.
 * instrucoesTsql walks the tables. For each one it emits a CREATE TABLE from textoCriar, an index
 * from textoIndice when one can be built, and INSERTs that batch the rows. Column types come from
 * the optional `tipos` map keyed "TABLE.Column", falling back to each column's declared type, and
 * always pass through tipoTsql. Every name goes through identificadorTsql and every value through
 * literalTsql, so the statements carry their data inline, with no parameters.
 */
#include "sample/BaseTsql.h"

#include <algorithm>

namespace m10 {
namespace {

// A text type without a length is unbounded, as in the embedded engine;
// T-SQL would read it as one character.
QString tipoTsql(const QString& tipo)
{
    // The type is compared trimmed and uppercased: " nvarchar " becomes NVARCHAR(MAX), while
    // NVARCHAR(10) or any other type comes back exactly as given.
    const QString nome = tipo.trimmed().toUpper();
    if (nome == u"NVARCHAR" || nome == u"VARCHAR") return nome + QStringLiteral("(MAX)");
    return tipo;
}

QString textoCriar(const TabelaBase& tabela, const QMap<QString, QString>& tipos)
{
    QStringList definicoes;
    for (const ColunaTabela& coluna : tabela.colunas) {
        // The key is table and column joined by a dot, for instance "MOV.Ano", which
        // tiposPagamentosServidor maps to SMALLINT; QMap lookup is case-sensitive.
        const QString tipo = tipos.value(tabela.nome + u'.' + coluna.nome, coluna.tipo);
        // Every column is declared as accepting NULL, matching the null QVariants rows may hold.
        definicoes << identificadorTsql(coluna.nome) + u' ' + tipoTsql(tipo) + QStringLiteral(" NULL");
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(identificadorTsql(tabela.nome), definicoes.join(QStringLiteral(", ")));
}

// SQL Server indexes no unbounded column: such a table goes without its index.
QString textoIndice(const TabelaBase& tabela, const QMap<QString, QString>& tipos)
{
    QStringList colunas;
    for (const QString& coluna : tabela.indice) {
        for (const ColunaTabela& c : tabela.colunas) {
            if (c.nome != coluna) continue;
            // A column typed plain NVARCHAR with no entry in `tipos` maps to NVARCHAR(MAX), so the
            // whole index is dropped and an empty text returned.
            if (tipoTsql(tipos.value(tabela.nome + u'.' + c.nome, c.tipo)).endsWith(QStringLiteral("(MAX)")))
                return {};
        }
        colunas << identificadorTsql(coluna);
    }
    return QStringLiteral("CREATE INDEX %1 ON %2 (%3)")
        .arg(identificadorTsql(QStringLiteral("IX_") + tabela.nome), identificadorTsql(tabela.nome),
             colunas.join(QStringLiteral(", ")));
}

}  // namespace

QMap<QString, QString> tiposPagamentosServidor()
{
    const QString ano = QStringLiteral("SMALLINT");
    const QString nfunc = QStringLiteral("VARCHAR(10)");
    const QString nif = QStringLiteral("VARCHAR(9)");
    return {
        {QStringLiteral("MOV.Ano"), ano},
        {QStringLiteral("MOV.Mes"), ano},
        {QStringLiteral("MOV.NFunc"), nfunc},
        {QStringLiteral("MOV.CDALT"), QStringLiteral("VARCHAR(3)")},
        {QStringLiteral("MOV.DESCALT"), QStringLiteral("VARCHAR(40)")},
        {QStringLiteral("MOV.QTD"), QStringLiteral("DECIMAL(9,2)")},
        {QStringLiteral("MOV.VALBRUT"), QStringLiteral("MONEY")},
        {QStringLiteral("FUNC1.NFUNC"), nfunc},
        {QStringLiteral("FUNC1.NFISCAL"), nif},
        {QStringLiteral("Empresa.repfin"), QStringLiteral("VARCHAR(4)")},
        {QStringLiteral("Empresa.NifToc"), nif},
        {QStringLiteral("Empresa.NifRepL"), nif},
        {QStringLiteral("ParamApl.Aplic"), QStringLiteral("VARCHAR(20)")},
    };
}

QString identificadorTsql(const QString& nome)
{
    QString dobrado = nome;
    // A closing bracket is doubled so it cannot end the identifier: "a]b" gives "[a]]b]".
    dobrado.replace(u']', QStringLiteral("]]"));
    return u'[' + dobrado + u']';
}

QString literalTsql(const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return QStringLiteral("NULL");
    switch (valor.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return QString::number(valor.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float: {
            // Seventeen digits give back the same double; the exponent makes it a float literal.
            const QString numero = QString::number(valor.toDouble(), 'g', 17);
            return numero.contains(u'e') ? numero : numero + QStringLiteral("E0");
        }
        case QMetaType::QByteArray:
            // toHex writes lowercase pairs: the bytes 01 AB give 0x01ab.
            return QStringLiteral("0x") + QString::fromLatin1(valor.toByteArray().toHex());
        default: {
            QString texto = valor.toString();
            // "d'água" becomes N'd''água'.
            texto.replace(u'\'', QStringLiteral("''"));
            return QStringLiteral("N'") + texto + u'\'';
        }
    }
}

QStringList instrucoesTsql(const QList<TabelaBase>& tabelas, const QMap<QString, QString>& tipos)
{
    QStringList instrucoes;
    for (const TabelaBase& tabela : tabelas) {
        instrucoes << textoCriar(tabela, tipos);
        if (!tabela.indice.isEmpty()) {
            // When textoIndice returns empty, the table simply goes without an index.
            if (const QString indice = textoIndice(tabela, tipos); !indice.isEmpty()) instrucoes << indice;
        }
        QStringList colunas;
        for (const ColunaTabela& coluna : tabela.colunas) colunas << identificadorTsql(coluna.nome);
        const QString inicio = QStringLiteral("INSERT INTO %1 (%2) VALUES ")
                                   .arg(identificadorTsql(tabela.nome), colunas.join(u','));
        // With 2500 rows this yields INSERTs of 1000, 1000 and 500 rows; a table with no rows gets
        // only its CREATE TABLE.
        for (qsizetype primeira = 0; primeira < tabela.linhas.size(); primeira += LinhasPorInsercaoTsql) {
            QStringList linhas;
            const qsizetype fim = std::min(tabela.linhas.size(), primeira + LinhasPorInsercaoTsql);
            for (qsizetype i = primeira; i < fim; ++i) {
                QStringList valores;
                // Values are written in row order and must line up with the column list in
                // `inicio`.
                for (const QVariant& valor : tabela.linhas[i]) valores << literalTsql(valor);
                linhas << u'(' + valores.join(u',') + u')';
            }
            instrucoes << inicio + linhas.join(u',');
        }
    }
    return instrucoes;
}

}  // namespace m10
