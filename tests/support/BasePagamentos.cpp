/*
 * Builds SQLite payroll databases for tests. tabelasBasePagamentos starts from
 * tabelasPagamentos(), applies the overridden column types and appends the rows a BasePagamentos
 * describes, and criarBasePagamentos writes them with gravarBaseSqlite. criarEmpresaGrande works
 * in two phases: gravarBaseSqlite first writes the tables with the company and employees, then a
 * direct connection streams the rows from gerarMovimentosGrandes into a prepared insert and builds
 * the indexes. Any failure in the second phase is reported as a file error carrying SQLite's
 * message.
 */
#include "support/BasePagamentos.h"

#include "sample/BaseSqlite.h"

#include <QDir>

#include <sqlite3.h>

#include <functional>
#include <memory>

namespace m10::teste {
namespace {

// Each key is split at its first dot into table and column. A key naming an absent table is
// skipped, and columns match ignoring case, so {"MOV.CDALT", "INT"} retypes CDALT however it is
// spelled.
void aplicarTipos(QList<TabelaBase>& tabelas, const QMap<QString, QString>& tipos)
{
    for (auto it = tipos.cbegin(); it != tipos.cend(); ++it) {
        const QString tabela = it.key().section(u'.', 0, 0);
        const QString coluna = it.key().section(u'.', 1);
        TabelaBase* encontrada = procurarTabela(tabelas, tabela);
        if (!encontrada) continue;
        for (ColunaTabela& c : encontrada->colunas) {
            if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0) c.tipo = it.value();
        }
    }
}

// The file error for any SQLite step of criarEmpresaGrande, with the connection's last message.
Falha falhaEmpresaGrande(const QString& caminho, sqlite3* bd)
{
    return {Origem::Ficheiro,
            QStringLiteral("Não foi possível preencher a base de dados \"%1\": %2")
                .arg(QDir::toNativeSeparators(caminho), QString::fromUtf8(sqlite3_errmsg(bd)))};
}

// The stand-in SQL Server compares text as the server's usual collation does
// (trailing blanks and case ignored) through a collation of its own, in
// Python: without indexes in it, each employee's query and the join with
// FUNC1 read every row of a large company through Python, and a benchmark
// times the stand-in rather than the program. The same rule, for the digits
// written here; the embedded engine never uses these indexes, which compare
// otherwise than its queries.
const char* const ColacaoServidor = "Latin1_General_CI_AS";

// The collation is registered with SQLITE_UTF16, so both texts arrive as UTF-16 and byte counts
// halve into code units. Trailing blanks are trimmed and case is ignored, so "ab " and "AB"
// compare equal.
int compararComoServidor(void*, int bytesA, const void* a, int bytesB, const void* b)
{
    const auto aparado = [](const void* texto, int bytes) {
        QStringView vista(static_cast<const char16_t*>(texto), bytes / 2);
        while (vista.endsWith(u' ')) vista.chop(1);
        return vista;
    };
    return aparado(a, bytesA).compare(aparado(b, bytesB), Qt::CaseInsensitive);
}

}  // namespace

QList<TabelaBase> tabelasBasePagamentos(const BasePagamentos& base)
{
    QList<TabelaBase> tabelas = tabelasPagamentos();
    aplicarTipos(tabelas, base.tipos);

    // Column order as in tabelasPagamentos().
    TabelaBase* mov = procurarTabela(tabelas, QStringLiteral("MOV"));
    // Values follow tabelasPagamentos()'s column order, with the fixed description "Movimento" and
    // a NULL in the sixth column.
    for (const LinhaMov& m : base.mov) {
        mov->linhas.append(
            {m.ano, m.mes, m.nfunc, m.cdalt, QStringLiteral("Movimento"), QVariant(), m.valbrut});
    }
    TabelaBase* func1 = procurarTabela(tabelas, QStringLiteral("FUNC1"));
    for (const LinhaFunc1& f : base.func1) {
        func1->linhas.append(
            {f.nfunc, f.nfiscal, f.nome.isEmpty() ? QStringLiteral("Funcionário ") + f.nfunc : f.nome});
    }
    TabelaBase* empresa = procurarTabela(tabelas, QStringLiteral("Empresa"));
    for (const LinhaEmpresa& e : base.empresa) {
        empresa->linhas.append({e.numreg, e.numContr, e.repfin, e.nifToc, e.nifRepL, e.nome});
    }
    if (base.paramApl) {
        TabelaBase* paramApl = procurarTabela(tabelas, QStringLiteral("ParamApl"));
        for (const LinhaParamApl& p : *base.paramApl) paramApl->linhas.append({p.numreg, p.aplic});
    } else {
        tabelas.removeIf([](const TabelaBase& t) { return t.nome == QStringLiteral("ParamApl"); });
    }
    return tabelas;
}

namespace {

// Keeps only the columns named, with the types given, and their values.
void estreitar(TabelaBase& tabela, const QList<ColunaTabela>& colunas)
{
    // Columns are looked up by exact name in the order of `colunas`, so each row is rebuilt in
    // that order. The assertion checks that there are as many matches as names.
    QList<qsizetype> mantidas;
    for (const ColunaTabela& c : colunas) {
        for (qsizetype i = 0; i < tabela.colunas.size(); ++i) {
            if (tabela.colunas[i].nome == c.nome) mantidas.append(i);
        }
    }
    Q_ASSERT(mantidas.size() == colunas.size());
    for (QVariantList& linha : tabela.linhas) {
        QVariantList valores;
        for (const qsizetype i : mantidas) valores.append(linha[i]);
        linha = valores;
    }
    // The column list is replaced only after every row is rebuilt, which keeps values and columns
    // aligned.
    tabela.colunas = colunas;
}

}  // namespace

Estado criarBasePagamentos(const QString& caminho, const BasePagamentos& base)
{
    return gravarBaseSqlite(caminho, tabelasBasePagamentos(base));
}

// Every movement goes to the same employee, and each keeps the default month of 1.
BasePagamentos umFuncionario(const QString& nfunc, const QVariant& nif,
                             const QList<MovimentoSimples>& movimentos)
{
    BasePagamentos base;
    base.func1 = {{nfunc, nif}};
    for (const MovimentoSimples& m : movimentos) base.mov.append({m.ano, nfunc, m.cdalt, m.valbrut});
    return base;
}

// Employee f gets number f and tax number 100000000 + f, e.g. 3 gives "100000003"; no movements
// are added.
BasePagamentos empresaGrandeSemMovimentos(int funcionarios, qint64 nif)
{
    BasePagamentos base;
    base.empresa = {{nif, QStringLiteral("0345"), QStringLiteral("123456789"), QStringLiteral("987654321")}};
    for (int f = 1; f <= funcionarios; ++f)
        base.func1.append({QString::number(f), QString::number(100000000 + f)});
    return base;
}

bool gerarMovimentosGrandes(int funcionarios, int linhas,
                            const std::function<bool(const MovimentoGrande&)>& receber)
{
    // Row l takes month l % 12 + 1 and code l % 20. The amount mixes employee and row: f=1, l=0
    // gives "107.01", and l=1 gives "120.02". One object is overwritten for each row, so receber
    // sees only the current row.
    static const char* const codigos[] = {"001", "017", "018", "005", "006", "500", "053",
                                          "054", "070", "071", "073", "010", "060", "090",
                                          "002", "003", "020", "030", "040", "099"};
    MovimentoGrande movimento;
    for (int f = 1; f <= funcionarios; ++f) {
        movimento.nfunc = QByteArray::number(f);
        for (int l = 0; l < linhas; ++l) {
            movimento.mes = l % 12 + 1;
            movimento.codigo = codigos[l % 20];
            movimento.valor = QByteArray::number(100 + (f * 7 + l * 13) % 3000) + '.' +
                              QByteArray::number((f + l) % 100).rightJustified(2, '0');
            if (!receber(movimento)) return false;
        }
    }
    return true;
}

Estado criarEmpresaGrande(const QString& caminho, int funcionarios, int linhas, FormaTabelas forma,
                          qint64 nif)
{
    const bool estreitas = forma == FormaTabelas::Estreitas;
    QList<TabelaBase> tabelas = tabelasBasePagamentos(empresaGrandeSemMovimentos(funcionarios, nif));
    if (estreitas) {
        const QString texto = QStringLiteral("TEXT");
        estreitar(*procurarTabela(tabelas, QStringLiteral("MOV")),
                  {{QStringLiteral("Ano"), QStringLiteral("INTEGER")},
                   {QStringLiteral("NFunc"), texto},
                   {QStringLiteral("CDALT"), texto},
                   {QStringLiteral("VALBRUT"), texto}});
        estreitar(*procurarTabela(tabelas, QStringLiteral("FUNC1")),
                  {{QStringLiteral("NFUNC"), texto}, {QStringLiteral("NFISCAL"), texto}});
    }
    // The DROP INDEX IX_MOV below expects this write to have made that index; without it, the
    // whole creation fails.
    if (Estado criada = gravarBaseSqlite(caminho, tabelas); !criada) return criada;

    sqlite3* aberta = nullptr;
    const int abertura = sqlite3_open(caminho.toUtf8().constData(), &aberta);
    // The handle is closed on every return, including after a failed sqlite3_open, since SQLite
    // can return a handle whose error message falhaEmpresaGrande then reads.
    const std::unique_ptr<sqlite3, int (*)(sqlite3*)> bd(aberta, sqlite3_close);
    if (abertura != SQLITE_OK) return falhaEmpresaGrande(caminho, bd.get());
    const auto executar = [&](const QByteArray& sql) {
        return sqlite3_exec(bd.get(), sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
    };
    // One transaction without a journal, the index built once after the rows:
    // millions of rows in seconds.
    if (!executar("PRAGMA journal_mode=OFF") || !executar("PRAGMA synchronous=OFF") ||
        !executar("DROP INDEX IX_MOV") || !executar("BEGIN"))
        return falhaEmpresaGrande(caminho, bd.get());
    // The narrow insert names its columns and leaves ?1 unused, so the same four bindings serve
    // both forms; the year is fixed at 2024.
    sqlite3_stmt* preparada = nullptr;
    // ?1 the month, ?2 the employee, ?3 the code, ?4 the amount.
    const char* const insercao =
        estreitas ? "INSERT INTO MOV (Ano, NFunc, CDALT, VALBRUT) VALUES (2024, ?2, ?3, ?4)"
                  : "INSERT INTO MOV VALUES (2024, ?1, ?2, ?3, 'Movimento', NULL, ?4)";
    if (sqlite3_prepare_v2(bd.get(), insercao, -1, &preparada, nullptr) != SQLITE_OK)
        return falhaEmpresaGrande(caminho, bd.get());
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> mov(preparada, sqlite3_finalize);

    const bool inseridas = gerarMovimentosGrandes(funcionarios, linhas, [&](const MovimentoGrande& m) {
        sqlite3_bind_int(mov.get(), 1, m.mes);
        // SQLITE_STATIC is enough because the bound buffers live in m until sqlite3_step has run.
        sqlite3_bind_text(mov.get(), 2, m.nfunc.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(mov.get(), 3, m.codigo, -1, SQLITE_STATIC);
        sqlite3_bind_text(mov.get(), 4, m.valor.constData(), -1, SQLITE_STATIC);
        const bool feita = sqlite3_step(mov.get()) == SQLITE_DONE;
        // The reset lets the same statement run for the next row, which rebinds every parameter.
        sqlite3_reset(mov.get());
        return feita;
    });
    if (!inseridas) return falhaEmpresaGrande(caminho, bd.get());
    if (!executar("COMMIT") || !executar("CREATE INDEX IX_MOV ON MOV (Ano, NFunc)"))
        return falhaEmpresaGrande(caminho, bd.get());
    // A COLLATE clause in CREATE INDEX needs a collation this connection knows, so it is
    // registered just before.
    const QByteArray colacao = QByteArray(" COLLATE ") + ColacaoServidor;
    if (sqlite3_create_collation(bd.get(), ColacaoServidor, SQLITE_UTF16, nullptr, compararComoServidor) !=
            SQLITE_OK ||
        !executar("CREATE INDEX IX_MOV_SERVIDOR ON MOV (NFunc" + colacao + ", Ano)") ||
        !executar("CREATE INDEX IX_FUNC1_SERVIDOR ON FUNC1 (NFUNC" + colacao + ")"))
        return falhaEmpresaGrande(caminho, bd.get());
    return {};
}

}  // namespace m10::teste
