/*
 * Writes a new SQLite database file from table descriptions: GravarBaseSqlite deletes any file at
 * the path, opens it through a uniquely named QSQLITE connection and, inside one transaction,
 * gravarTabelas creates each table, its optional index, and inserts its rows with a prepared
 * statement. TabelasPagamentos supplies a four-table schema with no rows, and ProcurarTabela finds
 * one table of such a list by name, ignoring case. Any failure rolls back, closes the connection
 * and deletes the file, so a failed write leaves no database behind.
 */
#include "platform/BaseSqlite.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace m10 {
namespace {

QList<ColunaTabela> colunas(std::initializer_list<ColunaTabela> lista)
{
    return QList<ColunaTabela>(lista);
}

QString nomeLigacaoUnico()
{
    // The atomic counter gives each call its own connection name, so two writes in progress never
    // share or replace one registered connection.
    static QAtomicInteger<quint64> contador;
    return QStringLiteral("m10_gravar_base_%1").arg(contador.fetchAndAddRelaxed(1));
}

Falha falhaBase(const QString& caminho, const QSqlError& erro)
{
    // The driver's native error code becomes the failure number; a code that is not numeric
    // converts to 0.
    return {erro.nativeErrorCode().toLongLong(),
            QStringLiteral("Não foi possível criar a base de dados \"%1\": %2")
                .arg(QDir::toNativeSeparators(caminho), erro.text())};
}

QString textoCriar(const TabelaBase& tabela)
{
    QStringList definicoes;
    // Example: columns Ano INT and Mes INT give "CREATE TABLE MOV (Ano INT, Mes INT)".
    for (const ColunaTabela& coluna : tabela.colunas) definicoes << coluna.nome + u' ' + coluna.tipo;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela.nome, definicoes.join(QStringLiteral(", ")));
}

QString textoInserir(const TabelaBase& tabela)
{
    QStringList nomes;
    QStringList marcas;
    for (const ColunaTabela& coluna : tabela.colunas) {
        nomes << coluna.nome;
        marcas << QStringLiteral("?");
    }
    // Example: MOV's seven columns give seven "?" marks, bound later by position in column order.
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela.nome, nomes.join(u','), marcas.join(u','));
}

Estado gravarTabelas(QSqlDatabase& db, const QString& caminho, const QList<TabelaBase>& tabelas)
{
    QSqlQuery q(db);
    for (const TabelaBase& tabela : tabelas) {
        if (!q.exec(textoCriar(tabela))) return falhaBase(caminho, q.lastError());
        if (!tabela.indice.isEmpty()) {
            // Example: MOV with index columns Ano and NFunc gives "CREATE INDEX IX_MOV ON MOV
            // (Ano, NFunc)"; an empty index list creates none.
            const QString indice = QStringLiteral("CREATE INDEX IX_%1 ON %1 (%2)")
                                       .arg(tabela.nome, tabela.indice.join(QStringLiteral(", ")));
            if (!q.exec(indice)) return falhaBase(caminho, q.lastError());
        }
        // Tables without rows are still created, but nothing is prepared for them.
        if (tabela.linhas.isEmpty()) continue;
        if (!q.prepare(textoInserir(tabela))) return falhaBase(caminho, q.lastError());
        for (const QVariantList& linha : tabela.linhas) {
            // A row of the wrong width stops the whole write before anything of it is bound; the
            // caller then rolls back.
            if (linha.size() != tabela.colunas.size()) {
                return Falha{0, QStringLiteral("Uma linha da tabela %1 tem %2 valores em vez de %3.")
                                    .arg(tabela.nome)
                                    .arg(linha.size())
                                    .arg(tabela.colunas.size())};
            }
            for (qsizetype i = 0; i < linha.size(); ++i) q.bindValue(static_cast<int>(i), linha[i]);
            if (!q.exec()) return falhaBase(caminho, q.lastError());
        }
    }
    return {};
}

}  // namespace

QList<TabelaBase> TabelasPagamentos()
{
    const QString texto10 = QStringLiteral("NVARCHAR(10)");
    const QString texto9 = QStringLiteral("NVARCHAR(9)");
    const QString montante = QStringLiteral("DECIMAL(19,4)");
    const QString inteiro = QStringLiteral("INT");
    // Each entry is name, columns, no rows, then the index columns: MOV on Ano and NFunc, FUNC1 on
    // NFUNC, the other two without an index.
    return {
        {QStringLiteral("MOV"),
         colunas({{QStringLiteral("Ano"), inteiro},
                  {QStringLiteral("Mes"), inteiro},
                  {QStringLiteral("NFunc"), texto10},
                  {QStringLiteral("CDALT"), QStringLiteral("NVARCHAR(3)")},
                  {QStringLiteral("DESCALT"), QStringLiteral("NVARCHAR(40)")},
                  {QStringLiteral("QTD"), montante},
                  {QStringLiteral("VALBRUT"), montante}}),
         {},
         {QStringLiteral("Ano"), QStringLiteral("NFunc")}},
        {QStringLiteral("FUNC1"),
         colunas({{QStringLiteral("NFUNC"), texto10},
                  {QStringLiteral("NFISCAL"), texto9},
                  {QStringLiteral("NOME"), QStringLiteral("NVARCHAR(60)")}}),
         {},
         {QStringLiteral("NFUNC")}},
        {QStringLiteral("Empresa"),
         colunas({{QStringLiteral("numreg"), inteiro},
                  {QStringLiteral("NumContr"), QStringLiteral("DECIMAL(9,0)")},
                  {QStringLiteral("repfin"), QStringLiteral("NVARCHAR(4)")},
                  {QStringLiteral("NifToc"), texto9},
                  {QStringLiteral("NifRepL"), texto9},
                  {QStringLiteral("Nome"), QStringLiteral("NVARCHAR(60)")}}),
         {},
         {}},
        {QStringLiteral("ParamApl"),
         colunas({{QStringLiteral("numreg"), inteiro},
                  {QStringLiteral("Aplic"), QStringLiteral("NVARCHAR(20)")}}),
         {},
         {}},
    };
}

TabelaBase* ProcurarTabela(QList<TabelaBase>& tabelas, const QString& nome)
{
    for (TabelaBase& tabela : tabelas) {
        // "mov" finds MOV; the pointer points into the caller's list and is invalidated if that
        // list reallocates.
        if (tabela.nome.compare(nome, Qt::CaseInsensitive) == 0) return &tabela;
    }
    return nullptr;
}

Estado GravarBaseSqlite(const QString& caminho, const QList<TabelaBase>& tabelas)
{
    // An existing file is removed first so every table is created fresh; CREATE TABLE would fail
    // on a table already there.
    if (QFile::exists(caminho) && !QFile::remove(caminho)) {
        return Falha{0, QStringLiteral("Não foi possível substituir a base de dados \"%1\".")
                            .arg(QDir::toNativeSeparators(caminho))};
    }
    const QString nomeLigacao = nomeLigacaoUnico();
    Estado estado;
    {
        // The QSqlDatabase handle lives in this inner block so it is destroyed before
        // removeDatabase, which needs no handle to the connection still alive.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nomeLigacao);
        db.setDatabaseName(caminho);
        if (!db.open()) {
            estado = falhaBase(caminho, db.lastError());
        } else {
            // One transaction: thousands of rows are written in a moment.
            db.transaction();
            estado = gravarTabelas(db, caminho, tabelas);
            // A failed commit counts as a failed write, like any statement failure.
            if (estado && !db.commit()) estado = falhaBase(caminho, db.lastError());
            if (!estado) db.rollback();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nomeLigacao);
    // A partly written file is deleted on any failure.
    if (!estado) QFile::remove(caminho);
    return estado;
}

}  // namespace m10
