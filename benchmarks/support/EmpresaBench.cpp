/*
 * Writes a benchmark payroll database with SQLite. The sample's tables are written first with a
 * company record and the application code. Employees and their movement rows are then inserted in
 * one transaction through two prepared statements, and the MOV index is created last. A failing
 * step stops the inserts, and the function returns false.
 */
#include "support/EmpresaBench.h"

#include "sample/BaseSqlite.h"

#include <sqlite3.h>

#include <cstdio>
#include <string>

namespace m10 {

namespace {

bool executar(sqlite3* bd, const std::string& sql)
{
    char* erro = nullptr;
    // On failure it prints SQLite's message and frees it.
    if (sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, &erro) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", erro);
    sqlite3_free(erro);
    return false;
}

const char* const Codigos[] = {"001", "017", "018", "005", "006", "500", "053", "054", "070", "071",
                               "073", "010", "060", "090", "002", "003", "020", "030", "040", "099"};

}  // namespace

// A payroll company as the sample's, made fast: one transaction, one prepared
// insert, the index on MOV(Ano, NFunc) built after the rows.
bool criarEmpresaBench(const QString& caminho, int funcionarios, int linhas)
{
    QList<TabelaBase> tabelas = tabelasPagamentos();
    // Clearing the first table's index keeps gravarBaseSqlite from creating it; it is created
    // after the inserts, at the end.
    tabelas[0].indice.clear();  // MOV: indexed after the rows
    procurarTabela(tabelas, "Empresa")
        ->linhas.append({1, 501234567, "0345", "123456789", "987654321", "Bench"});
    procurarTabela(tabelas, "ParamApl")->linhas.append({1, "1QOR0410"});
    if (!gravarBaseSqlite(caminho, tabelas)) return false;

    sqlite3* bd = nullptr;
    if (sqlite3_open(caminho.toUtf8().constData(), &bd) != SQLITE_OK) return false;
    // Journaling and syncing are off, so an interrupted build can leave a damaged file.
    bool ok = executar(bd, "PRAGMA journal_mode=OFF") && executar(bd, "PRAGMA synchronous=OFF") &&
              executar(bd, "BEGIN");
    sqlite3_stmt* mov = nullptr;
    sqlite3_stmt* func1 = nullptr;
    ok = ok &&
         sqlite3_prepare_v2(bd, "INSERT INTO MOV VALUES (2024, ?, ?, ?, 'Movimento', NULL, ?)", -1, &mov,
                            nullptr) == SQLITE_OK &&
         sqlite3_prepare_v2(bd, "INSERT INTO FUNC1 VALUES (?, ?, 'Funcionario')", -1, &func1, nullptr) ==
             SQLITE_OK;
    char nfunc[16];
    char nif[16];
    char valor[32];
    for (int f = 1; ok && f <= funcionarios; ++f) {
        std::snprintf(nfunc, sizeof nfunc, "%d", f);
        // Tax numbers are 100000000 + f in nine digits, so employee 1 gets 100000001.
        std::snprintf(nif, sizeof nif, "%09d", 100000000 + f);
        // SQLITE_STATIC needs the buffers unchanged until the step; they are only rewritten after
        // the reset.
        sqlite3_bind_text(func1, 1, nfunc, -1, SQLITE_STATIC);
        sqlite3_bind_text(func1, 2, nif, -1, SQLITE_STATIC);
        ok = sqlite3_step(func1) == SQLITE_DONE;
        sqlite3_reset(func1);
        for (int l = 0; ok && l < linhas; ++l) {
            // Amounts run from 100.00 to 3099.99; f=1, l=0 gives 107.01.
            std::snprintf(valor, sizeof valor, "%d.%02d", 100 + (f * 7 + l * 13) % 3000, (f + l) % 100);
            // The month cycles from 1 to 12, and the code cycles through the twenty Codigos.
            sqlite3_bind_int(mov, 1, l % 12 + 1);
            sqlite3_bind_text(mov, 2, nfunc, -1, SQLITE_STATIC);
            sqlite3_bind_text(mov, 3, Codigos[l % 20], -1, SQLITE_STATIC);
            sqlite3_bind_text(mov, 4, valor, -1, SQLITE_STATIC);
            ok = sqlite3_step(mov) == SQLITE_DONE;
            sqlite3_reset(mov);
        }
    }
    // Both statements are finalised even after a failure, and finalising a null statement does
    // nothing.
    sqlite3_finalize(mov);
    sqlite3_finalize(func1);
    // The commit and the index happen only if every insert succeeded. Otherwise the transaction is
    // left open, and closing the database discards it.
    ok = ok && executar(bd, "COMMIT") && executar(bd, "CREATE INDEX IX_MOV ON MOV (Ano, NFunc)");
    sqlite3_close(bd);
    return ok;
}

}  // namespace m10
