/*
 * Writes lists of tables, with their rows, into a new embedded-engine database file.
 * gravarBaseSqlite empties the target path, opens or creates the file and, inside one
 * BEGIN/COMMIT, hands the tables to gravarTabelas. For each table, gravarTabelas runs CREATE
 * TABLE, then the optional CREATE INDEX, then one prepared INSERT that is reused for every row,
 * with values bound by ligarValor. Any failure becomes a Falha built from the connection's last
 * error, and the partial file is removed. tabelasPagamentos supplies the empty payroll tables that
 * callers fill, and procurarTabela finds one of them by name.
 */
#include "sample/BaseSqlite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

namespace m10 {
namespace {

// Turns a nested brace list of {nome, tipo} pairs into the QList member, so the table initialisers
// in tabelasPagamentos can stay one expression.
QList<ColunaTabela> colunas(std::initializer_list<ColunaTabela> lista)
{
    return QList<ColunaTabela>(lista);
}

// Message and code come from the connection's last error; bd is null only when sqlite3_open_v2
// could not allocate a handle, hence the "sem memória" text and code 0.
Falha falhaBase(const QString& caminho, sqlite3* bd)
{
    return {Origem::Ficheiro,
            QStringLiteral("Não foi possível criar a base de dados \"%1\": %2")
                .arg(QDir::toNativeSeparators(caminho),
                     bd ? QString::fromUtf8(sqlite3_errmsg(bd)) : QStringLiteral("sem memória")),
            bd ? sqlite3_errcode(bd) : 0};
}

// Names and types go in as given, unquoted; MOV gives "CREATE TABLE MOV (Ano INT, Mes INT, NFunc
// NVARCHAR(10), …)", whose types the engine keeps as declared and uses only for affinity.
QString textoCriar(const TabelaBase& tabela)
{
    QStringList definicoes;
    for (const ColunaTabela& coluna : tabela.colunas) definicoes << coluna.nome + u' ' + coluna.tipo;
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(tabela.nome, definicoes.join(QStringLiteral(", ")));
}

// One marker per column, in column order, so a row's values bind by position 1..n; FUNC1 gives
// "INSERT INTO FUNC1 (NFUNC,NFISCAL,NOME) VALUES (?,?,?)".
QString textoInserir(const TabelaBase& tabela)
{
    QStringList nomes;
    QStringList marcas;
    for (const ColunaTabela& coluna : tabela.colunas) {
        nomes << coluna.nome;
        marcas << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
        .arg(tabela.nome, nomes.join(u','), marcas.join(u','));
}

// No callback and no error out-pointer: a caller that sees false reads the error through
// falhaBase.
bool executar(sqlite3* bd, const QString& sql)
{
    return sqlite3_exec(bd, sql.toUtf8().constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// A value as the file keeps it: numbers as numbers, texts as UTF-8 text; the
// column's declared type then applies its own affinity, as for any writer.
int ligarValor(sqlite3_stmt* insercao, int indice, const QVariant& valor)
{
    if (!valor.isValid() || valor.isNull()) return sqlite3_bind_null(insercao, indice);
    switch (valor.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            // A bool binds as 0 or 1.
            return sqlite3_bind_int64(insercao, indice, valor.toLongLong());
        case QMetaType::Double:
        case QMetaType::Float:
            return sqlite3_bind_double(insercao, indice, valor.toDouble());
        case QMetaType::QByteArray: {
            const QByteArray bytes = valor.toByteArray();
            // SQLITE_TRANSIENT makes the engine copy the bytes, since the local QByteArray is gone
            // before sqlite3_step runs.
            return sqlite3_bind_blob(insercao, indice, bytes.constData(), static_cast<int>(bytes.size()),
                                     SQLITE_TRANSIENT);
        }
        default: {
            // Every other type, such as dates and strings, binds as its toString() text.
            const QByteArray texto = valor.toString().toUtf8();
            return sqlite3_bind_text(insercao, indice, texto.constData(), static_cast<int>(texto.size()),
                                     SQLITE_TRANSIENT);
        }
    }
}

// Stops at the first failure and returns it, leaving the later tables unwritten; gravarBaseSqlite
// then discards the whole file.
Estado gravarTabelas(sqlite3* bd, const QString& caminho, const QList<TabelaBase>& tabelas)
{
    for (const TabelaBase& tabela : tabelas) {
        if (!executar(bd, textoCriar(tabela))) return falhaBase(caminho, bd);
        if (!tabela.indice.isEmpty()) {
            // The index is named IX_ plus the table, so MOV gets IX_MOV on (Ano, NFunc).
            const QString indice = QStringLiteral("CREATE INDEX IX_%1 ON %1 (%2)")
                                       .arg(tabela.nome, tabela.indice.join(QStringLiteral(", ")));
            if (!executar(bd, indice)) return falhaBase(caminho, bd);
        }
        // A table without rows is created, but no INSERT is prepared for it.
        if (tabela.linhas.isEmpty()) continue;
        sqlite3_stmt* insercao = nullptr;
        if (sqlite3_prepare_v2(bd, textoInserir(tabela).toUtf8().constData(), -1, &insercao, nullptr) !=
            SQLITE_OK)
            return falhaBase(caminho, bd);
        // Finalizes the statement on every way out of this table, including the early returns
        // inside the row loop.
        struct Final {
            sqlite3_stmt* instrucao;
            ~Final() { sqlite3_finalize(instrucao); }
        } final{insercao};
        for (const QVariantList& linha : tabela.linhas) {
            // Checked before binding: sqlite3_reset keeps old bindings, so a short row would
            // otherwise silently reuse the previous row's trailing values.
            if (linha.size() != tabela.colunas.size()) {
                return Falha{Origem::Ficheiro,
                             QStringLiteral("Uma linha da tabela %1 tem %2 valores em vez de %3.")
                                 .arg(tabela.nome)
                                 .arg(linha.size())
                                 .arg(tabela.colunas.size())};
            }
            for (qsizetype i = 0; i < linha.size(); ++i) {
                if (ligarValor(insercao, static_cast<int>(i + 1), linha[i]) != SQLITE_OK)
                    return falhaBase(caminho, bd);
            }
            if (sqlite3_step(insercao) != SQLITE_DONE) return falhaBase(caminho, bd);
            // Reset makes the same statement ready for the next row; each row rebinds all of its
            // columns.
            sqlite3_reset(insercao);
        }
    }
    return {};
}

}  // namespace

// Each entry is {name, columns, rows, index}: rows are always empty here, and only MOV and FUNC1
// get an index.
QList<TabelaBase> tabelasPagamentos()
{
    const QString texto10 = QStringLiteral("NVARCHAR(10)");
    const QString texto9 = QStringLiteral("NVARCHAR(9)");
    const QString montante = QStringLiteral("DECIMAL(19,4)");
    const QString inteiro = QStringLiteral("INT");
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

// The pointer points into the list and stays valid only while the list is not resized; "mov" finds
// MOV.
TabelaBase* procurarTabela(QList<TabelaBase>& tabelas, const QString& nome)
{
    for (TabelaBase& tabela : tabelas) {
        if (tabela.nome.compare(nome, Qt::CaseInsensitive) == 0) return &tabela;
    }
    return nullptr;
}

Estado gravarBaseSqlite(const QString& caminho, const QList<TabelaBase>& tabelas)
{
    // An empty file (a temporary name just taken) becomes the database as it is.
    if (QFileInfo(caminho).size() > 0 && !QFile::remove(caminho)) {
        return Falha{Origem::Ficheiro, QStringLiteral("Não foi possível substituir a base de dados \"%1\".")
                                           .arg(QDir::toNativeSeparators(caminho))};
    }
    sqlite3* bd = nullptr;
    Estado estado;
    // READWRITE|CREATE makes the file if it is missing.
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &bd, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                        nullptr) != SQLITE_OK) {
        // On a failed open the handle may still be set, so both paths share the close below;
        // closing a null handle does nothing.
        estado = falhaBase(caminho, bd);
    } else {
        // One transaction: thousands of rows are written in a moment.
        estado = executar(bd, QStringLiteral("BEGIN")) ? gravarTabelas(bd, caminho, tabelas)
                                                       : falhaBase(caminho, bd);
        // COMMIT runs only when every table was written.
        if (estado && !executar(bd, QStringLiteral("COMMIT"))) estado = falhaBase(caminho, bd);
    }
    sqlite3_close(bd);
    // On any failure the file is removed, so no half-written database stays at the path.
    if (!estado) QFile::remove(caminho);
    return estado;
}

}  // namespace m10
