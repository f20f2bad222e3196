// Times a whole declaration run (ExecucaoDeclaracao: list query, one movement
// query per employee, totals, the file) on an embedded-engine company, against
// the same query texts stepped straight through the SQLite library reading
// every column as text and doing nothing else. Prints figures; passes or
// fails nothing.
//
//   bench_declaracao [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS]   (default 10000 240 3)

#include "declaration/ExecucaoDeclaracao.h"
#include "declaration/Relogio.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"
#include "support/BasePagamentos.h"
#include "support/MedidaProcesso.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <sqlite3.h>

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

// The declaration's own query texts, every row stepped and every column read
// as text, nothing else: the least any reader of these queries must do.
bool chao(const QString& caminho, long long& linhas)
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
    long long bytes = 0;
    for (const std::string& nfunc : funcionarios) {
        const std::string texto = "Select *  from MOV where Ano=2024  and NFunc ='" + nfunc + "' ";
        sqlite3_stmt* movimentos = nullptr;
        if (sqlite3_prepare_v2(bd, texto.c_str(), -1, &movimentos, nullptr) != SQLITE_OK) return false;
        const int colunas = sqlite3_column_count(movimentos);
        while (sqlite3_step(movimentos) == SQLITE_ROW) {
            ++linhas;
            for (int c = 0; c < colunas; ++c) {
                if (sqlite3_column_text(movimentos, c)) bytes += sqlite3_column_bytes(movimentos, c);
            }
        }
        sqlite3_finalize(movimentos);
    }
    sqlite3_close(bd);
    return bytes >= 0;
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
    if (const Estado criada = teste::criarEmpresaGrande(caminho, funcionarios, linhas); !criada) {
        std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
        return 1;
    }
    std::printf("company: %d employees x %d rows, built in %.1f s\n", funcionarios, linhas, segundos(inicio));
    const long memoriaAntes = memoriaMaximaKb();

    LigadorServidor ligador(DefinicoesLigacao{"sqlite:" + dir.path(), {}, {}});
    GravadorFicheiroAtomico gravador({caminho});
    const RelogioSistema relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    const CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), dir.filePath("modelo10.txt"), "501234567", "0345", "123456789", "987654321"};

    std::vector<double> tempos;
    std::vector<double> chaos;
    long long lidas = 0;
    for (int r = 0; r < repeticoes; ++r) {
        inicio = Cronometro::now();
        if (!chao(caminho, lidas)) {
            std::fprintf(stderr, "floor queries failed\n");
            return 1;
        }
        chaos.push_back(segundos(inicio));

        TotaisDeclaracao totais;
        inicio = Cronometro::now();
        const ResultadoDeclaracao resultado = execucao.executar(campos, {"EMPA"}, totais);
        tempos.push_back(segundos(inicio));
        if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito || totais.N() != funcionarios) {
            std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
            return 1;
        }
    }
    std::sort(tempos.begin(), tempos.end());
    std::sort(chaos.begin(), chaos.end());
    const double declaracao = tempos[tempos.size() / 2];
    const double minimo = chaos[chaos.size() / 2];
    std::printf("rows stepped by the floor: %lld\n", lidas);
    std::printf("declaration run (median of %d): %.3f s\n", repeticoes, declaracao);
    std::printf("floor, same queries through the SQLite library, every column read as text: %.3f s\n",
                minimo);
    std::printf("ratio run/floor: %.2f (target <= 1.3)\n", declaracao / minimo);
    std::printf("peak memory: %ld KB before the runs, %ld KB after\n", memoriaAntes, memoriaMaximaKb());
    return 0;
}
