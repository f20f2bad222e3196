// Times the movement reading pattern of a declaration run (one query per
// employee, every row and column read) through Ligacao on the embedded engine,
// against the same queries through Qt's driver alone and straight through the
// SQLite library. Prints figures; passes or fails nothing.
//
//   bench_consultas [EMPLOYEES] [ROWS_PER_EMPLOYEE]   (default 10000 240)

#include "platform/ConstrutorLigacao.h"
#include "platform/Ligacao.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <sqlite3.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>

using namespace m10;

namespace {

using Relogio = std::chrono::steady_clock;

// Seconds elapsed since `inicio`, read from the steady clock so that a change to the wall clock
// during a run cannot bend the figures.
double Segundos(Relogio::time_point inicio)
{
    return std::chrono::duration<double>(Relogio::now() - inicio).count();
}

// Runs the text with no row callback. On failure it prints the engine's message, then releases it
// with sqlite3_free, which is how sqlite3_exec's error string must be freed.
bool Executar(sqlite3* bd, const char* sql)
{
    char* erro = nullptr;
    if (sqlite3_exec(bd, sql, nullptr, nullptr, &erro) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", erro);
    sqlite3_free(erro);
    return false;
}

// MOV as the payroll databases have it, indexed on (Ano, NFunc).
bool CriarMov(const QByteArray& caminho, int funcionarios, int linhas)
{
    // Fills the table inside one transaction opened here and closed by the COMMIT below, so the
    // rows are committed together rather than once per insert.
    sqlite3* bd = nullptr;
    if (sqlite3_open(caminho.constData(), &bd) != SQLITE_OK) return false;
    bool ok = Executar(bd,
                       "CREATE TABLE MOV (Ano INT, Mes INT, NFunc NVARCHAR(10), CDALT NVARCHAR(3), "
                       "DESCALT NVARCHAR(40), QTD DECIMAL(19,4), VALBRUT DECIMAL(19,4))") &&
              Executar(bd, "BEGIN");
    // Prepared once and reused for every row: each pass binds, steps and resets it.
    sqlite3_stmt* inserir = nullptr;
    ok = ok && sqlite3_prepare_v2(bd, "INSERT INTO MOV VALUES (2024, ?, ?, ?, 'Movimento', 1, ?)", -1,
                                  &inserir, nullptr) == SQLITE_OK;
    // The `ok` in both loop conditions stops the fill at the first failed step. NFunc holds the
    // employee number as text, which is the quoted form TextoMovimentos compares against.
    for (int f = 1; ok && f <= funcionarios; ++f) {
        const QByteArray nfunc = QByteArray::number(f);
        for (int l = 0; ok && l < linhas; ++l) {
            // Codes cycle through 60 values padded to three digits: l = 61 gives 1 + 1 = 2, stored
            // as "002".
            const QByteArray codigo = QByteArray::number(1 + l % 60).rightJustified(3, '0');
            // The amount is f % 1000, a point, then the last two digits of 1000 + l: f = 7, l = 5
            // gives "7.05"; l = 123 gives "1123", so ".23".
            const QByteArray valor =
                QByteArray::number(f % 1000) + '.' + QByteArray::number(1000 + l).right(2);
            sqlite3_bind_int(inserir, 1, 1 + l % 12);
            // SQLITE_TRANSIENT makes SQLite copy the text, so the temporary QByteArrays may die at
            // the end of this iteration.
            sqlite3_bind_text(inserir, 2, nfunc.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(inserir, 3, codigo.constData(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(inserir, 4, valor.constData(), -1, SQLITE_TRANSIENT);
            // SQLITE_DONE is the only success for an INSERT. The reset readies the statement for
            // the next row's bindings, which all four binds overwrite.
            ok = sqlite3_step(inserir) == SQLITE_DONE;
            sqlite3_reset(inserir);
        }
    }
    sqlite3_finalize(inserir);
    // The index on (Ano, NFunc), which serves every per-employee query, is built once after the
    // data are committed.
    ok = ok && Executar(bd, "COMMIT") && Executar(bd, "CREATE INDEX IX_MOV ON MOV (Ano, NFunc)");
    sqlite3_close(bd);
    return ok;
}

// One employee's query with the number quoted as text: 42 gives NFunc ='42'. All three readers
// send this same text, so they time the same work.
QString TextoMovimentos(int funcionario)
{
    return QStringLiteral("Select *  from MOV where Ano=2024  and NFunc ='%1' ").arg(funcionario);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // atoi gives 0 for text that is not a number, so the loops run zero times and the figures come
    // out as zeros.
    const int funcionarios = argc > 1 ? std::atoi(argv[1]) : 10000;
    const int linhas = argc > 2 ? std::atoi(argv[2]) : 240;
    QTemporaryDir pasta;
    const QString caminho = pasta.filePath(QStringLiteral("EMPA.db"));

    auto inicio = Relogio::now();
    if (!CriarMov(caminho.toUtf8(), funcionarios, linhas)) return 1;
    std::printf("MOV com %d funcionários x %d linhas criada em %.1f s\n", funcionarios, linhas,
                Segundos(inicio));

    // Through the system's own connection.
    ConstrutorLigacao construtor;
    // The database name EMPA matches the file EMPA.db made in that directory.
    construtor.Servidor(QStringLiteral("sqlite:") + pasta.path());
    construtor.BaseDados(QStringLiteral("EMPA"));
    Ligacao ligacao;
    if (!ligacao.Abrir(*construtor.TextoLigacao())) return 1;
    // The clock restarts only after opening, so connecting is not timed.
    inicio = Relogio::now();
    qint64 valores = 0;
    for (int f = 1; f <= funcionarios; ++f) {
        // Consultar yields the records or a failure. Any failure ends the benchmark with status 1.
        auto registos = ligacao.Consultar(TextoMovimentos(f));
        if (!registos) {
            std::fprintf(stderr, "%s\n", qPrintable(registos.falha().descricao));
            return 1;
        }
        // Only the row count of each result is kept.
        valores += registos->ContagemRegistos();
    }
    const double tempoLigacao = Segundos(inicio);
    ligacao.Fechar();

    // Qt's driver alone: what any reading through it costs at least.
    double tempoDriver = 0;
    qint64 lidosDriver = 0;
    {
        // The named connection keeps clear of Qt's default one. It is removed only after this
        // block, once `qt` and every query on it are gone.
        QSqlDatabase qt = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("driver"));
        qt.setDatabaseName(caminho);
        qt.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        qt.open();
        inicio = Relogio::now();
        for (int f = 1; f <= funcionarios; ++f) {
            QSqlQuery consulta(qt);
            // Forward-only, so the driver need not keep rows for scrolling back.
            consulta.setForwardOnly(true);
            consulta.exec(TextoMovimentos(f));
            while (consulta.next()) {
                // Seven is MOV's column count from CriarMov. This adds one for each valid value,
                // so lidosDriver counts values, not rows.
                for (int c = 0; c < 7; ++c) lidosDriver += consulta.value(c).isValid();
            }
        }
        tempoDriver = Segundos(inicio);
        qt.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("driver"));

    // Straight through the library: every column of every row as a value.
    sqlite3* bd = nullptr;
    sqlite3_open_v2(caminho.toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr);
    inicio = Relogio::now();
    qint64 lidas = 0;
    for (int f = 1; f <= funcionarios; ++f) {
        sqlite3_stmt* consulta = nullptr;
        // Each employee's text differs, so each is prepared, stepped to the end and finalized in
        // turn.
        sqlite3_prepare_v2(bd, TextoMovimentos(f).toUtf8().constData(), -1, &consulta, nullptr);
        const int colunas = sqlite3_column_count(consulta);
        while (sqlite3_step(consulta) == SQLITE_ROW) {
            for (int c = 0; c < colunas; ++c) lidas += sqlite3_column_type(consulta, c) != SQLITE_NULL;
        }
        sqlite3_finalize(consulta);
    }
    const double tempoBiblioteca = Segundos(inicio);
    sqlite3_close(bd);

    // Microseconds per row, with the row count floored at 1 so that zero employees cannot divide
    // by zero.
    std::printf("Ligacao::Consultar: %d consultas, %lld linhas em %.2f s (%.1f µs por linha)\n", funcionarios,
                valores, tempoLigacao,
                1e6 * tempoLigacao / static_cast<double>(std::max<qint64>(valores, 1)));
    std::printf("QSqlQuery só:       %d consultas, %lld linhas em %.2f s\n", funcionarios, lidosDriver,
                tempoDriver);
    std::printf("sqlite3 direto:     %d consultas, %lld valores em %.2f s\n", funcionarios, lidas,
                tempoBiblioteca);
    // Ligacao's time over the library's, with the divisor floored at 1e-9 s.
    std::printf("Razão: %.1f×\n", tempoLigacao / std::max(tempoBiblioteca, 1e-9));
    return 0;
}
