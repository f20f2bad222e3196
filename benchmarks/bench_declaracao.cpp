// Times a whole declaration run (ExecucaoDeclaracao: list query, one movement
// query per employee, totals, the file) on an embedded-engine company, against
// the same query texts stepped straight through the SQLite library with no
// processing at all. Prints figures; passes or fails nothing.
//
//   bench_declaracao [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS]   (default 10000 240 3)

#include "declaration/ExecucaoDeclaracao.h"
#include "platform/BaseSqlite.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QVariant>
#include <QVector>

#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

using namespace m10;

namespace {

using Cronometro = std::chrono::steady_clock;

double segundos(Cronometro::time_point inicio)
{
    return std::chrono::duration<double>(Cronometro::now() - inicio).count();
}

long memoriaMaximaKb()
{
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

bool executar(sqlite3* bd, const std::string& sql)
{
    char* erro = nullptr;
    if (sqlite3_exec(bd, sql.c_str(), nullptr, nullptr, &erro) == SQLITE_OK) return true;
    std::fprintf(stderr, "%s\n", erro);
    sqlite3_free(erro);
    return false;
}

const char* const Codigos[] = {"001", "017", "018", "005", "006", "500", "053", "054", "070", "071",
                               "073", "010", "060", "090", "002", "003", "020", "030", "040", "099"};

// A payroll company as the sample's, made fast: one transaction, one prepared
// insert, the index on MOV(Ano, NFunc) built after the rows.
bool criarEmpresa(const QString& caminho, int funcionarios, int linhas)
{
    QList<TabelaBase> tabelas = TabelasPagamentos();
    tabelas[0].indice.clear();  // MOV: indexed after the rows
    ProcurarTabela(tabelas, "Empresa")
        ->linhas.append({1, 501234567, "0345", "123456789", "987654321", "Bench"});
    ProcurarTabela(tabelas, "ParamApl")->linhas.append({1, "1QOR0410"});
    if (!GravarBaseSqlite(caminho, tabelas)) return false;

    sqlite3* bd = nullptr;
    if (sqlite3_open(caminho.toUtf8().constData(), &bd) != SQLITE_OK) return false;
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
        std::snprintf(nif, sizeof nif, "%09d", 100000000 + f);
        sqlite3_bind_text(func1, 1, nfunc, -1, SQLITE_STATIC);
        sqlite3_bind_text(func1, 2, nif, -1, SQLITE_STATIC);
        ok = sqlite3_step(func1) == SQLITE_DONE;
        sqlite3_reset(func1);
        for (int l = 0; ok && l < linhas; ++l) {
            std::snprintf(valor, sizeof valor, "%d.%02d", 100 + (f * 7 + l * 13) % 3000, (f + l) % 100);
            sqlite3_bind_int(mov, 1, l % 12 + 1);
            sqlite3_bind_text(mov, 2, nfunc, -1, SQLITE_STATIC);
            sqlite3_bind_text(mov, 3, Codigos[l % 20], -1, SQLITE_STATIC);
            sqlite3_bind_text(mov, 4, valor, -1, SQLITE_STATIC);
            ok = sqlite3_step(mov) == SQLITE_DONE;
            sqlite3_reset(mov);
        }
    }
    sqlite3_finalize(mov);
    sqlite3_finalize(func1);
    ok = ok && executar(bd, "COMMIT") && executar(bd, "CREATE INDEX IX_MOV ON MOV (Ano, NFunc)");
    sqlite3_close(bd);
    return ok;
}

// Every value of a row as the QVariant a recordset in memory would hold.
void lerValores(sqlite3_stmt* consulta, QVector<QVector<QVariant>>& linhas)
{
    const int colunas = sqlite3_column_count(consulta);
    QVector<QVariant> linha;
    linha.reserve(colunas);
    for (int c = 0; c < colunas; ++c) {
        switch (sqlite3_column_type(consulta, c)) {
            case SQLITE_INTEGER:
                linha.append(QVariant(qlonglong(sqlite3_column_int64(consulta, c))));
                break;
            case SQLITE_FLOAT:
                linha.append(QVariant(sqlite3_column_double(consulta, c)));
                break;
            case SQLITE_NULL:
                linha.append(QVariant());
                break;
            default:
                linha.append(QVariant(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(consulta, c)),
                                      sqlite3_column_bytes(consulta, c))));
        }
    }
    linhas.append(std::move(linha));
}

// The declaration's own query texts, every row stepped; with `valores`, every
// value also copied out as a QVariant, nothing else.
bool chao(const QString& caminho, long long& linhas, bool valores)
{
    sqlite3* bd = nullptr;
    if (sqlite3_open_v2(caminho.toUtf8().constData(), &bd, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        return false;
    }
    sqlite3_stmt* lista = nullptr;
    const std::string textoLista =
        "Select MOV.NFunc,FUNC1.NFISCAL from MOV INNER Join FUNC1 on FUNC1.NFUNC=MOV.NFUNC where Ano=2024 "
        "group by MOV.NFunc,Func1.NFiscal";
    if (sqlite3_prepare_v2(bd, textoLista.c_str(), -1, &lista, nullptr) != SQLITE_OK) return false;
    std::vector<std::string> funcionarios;
    while (sqlite3_step(lista) == SQLITE_ROW) {
        funcionarios.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(lista, 0)));
    }
    sqlite3_finalize(lista);
    linhas = 0;
    for (const std::string& nfunc : funcionarios) {
        const std::string texto = "Select *  from MOV where Ano=2024  and NFunc ='" + nfunc + "' ";
        sqlite3_stmt* movimentos = nullptr;
        if (sqlite3_prepare_v2(bd, texto.c_str(), -1, &movimentos, nullptr) != SQLITE_OK) return false;
        QVector<QVector<QVariant>> registos;
        while (sqlite3_step(movimentos) == SQLITE_ROW) {
            ++linhas;
            if (valores) lerValores(movimentos, registos);
        }
        sqlite3_finalize(movimentos);
    }
    sqlite3_close(bd);
    return true;
}

int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int funcionarios = argumento(argc, argv, 1, 10000);
    const int linhas = argumento(argc, argv, 2, 240);
    const int repeticoes = std::max(1, argumento(argc, argv, 3, 3));

    QTemporaryDir dir;
    const QString caminho = dir.filePath("EMPA.db");
    auto inicio = Cronometro::now();
    if (!criarEmpresa(caminho, funcionarios, linhas)) {
        std::fprintf(stderr, "could not build the company database\n");
        return 1;
    }
    std::printf("company: %d employees x %d rows, built in %.1f s\n", funcionarios, linhas, segundos(inicio));
    const long memoriaAntes = memoriaMaximaKb();

    LigadorServidor ligador(DefinicoesLigacao{"sqlite:" + dir.path(), {}, {}});
    GravadorFicheiroAtomico gravador({caminho});
    const RelogioSistema relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    const CamposDeclaracao campos{"2024",     dir.filePath("modelo10.txt"), "501234567", "0345", "123456789",
                                  "987654321"};

    std::vector<double> tempos;
    std::vector<double> chaos;
    std::vector<double> chaosComValores;
    long long lidas = 0;
    for (int r = 0; r < repeticoes; ++r) {
        inicio = Cronometro::now();
        if (!chao(caminho, lidas, false)) {
            std::fprintf(stderr, "floor queries failed\n");
            return 1;
        }
        chaos.push_back(segundos(inicio));
        inicio = Cronometro::now();
        chao(caminho, lidas, true);
        chaosComValores.push_back(segundos(inicio));

        TotaisDeclaracao totais;
        inicio = Cronometro::now();
        const ResultadoDeclaracao resultado = execucao.Executar(campos, {"EMPA"}, totais);
        tempos.push_back(segundos(inicio));
        if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito || totais.N() != funcionarios) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
            return 1;
        }
    }
    std::sort(tempos.begin(), tempos.end());
    std::sort(chaos.begin(), chaos.end());
    std::sort(chaosComValores.begin(), chaosComValores.end());
    const double declaracao = tempos[tempos.size() / 2];
    const double minimo = chaos[chaos.size() / 2];
    std::printf("rows stepped by the floor: %lld\n", lidas);
    std::printf("declaration run (median of %d): %.3f s\n", repeticoes, declaracao);
    std::printf("floor, same queries through the SQLite library: %.3f s\n", minimo);
    std::printf("ratio run/floor: %.2f (target <= 1.5)\n", declaracao / minimo);
    std::printf("floor with every value copied out as a QVariant: %.3f s (ratio %.2f)\n",
                chaosComValores[chaosComValores.size() / 2],
                chaosComValores[chaosComValores.size() / 2] / minimo);
    std::printf("peak memory: %ld KB before the runs, %ld KB after\n", memoriaAntes, memoriaMaximaKb());
    return 0;
}
