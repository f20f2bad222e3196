// Times a whole declaration (list query, one movement query per employee,
// totals, the file) on an embedded-engine company, against the same query
// texts stepped straight through the SQLite library reading every column as
// text and doing nothing else. Two shapes of tables: the usual ones, and the
// narrowest the queries allow, where the engine does least per query and the
// program's own cost per query shows most. The run is timed as a user meets
// it, a whole modelo10-cli process (start-up, reading, writing), and inside
// this process too, which also gives its peak memory. The three take turns
// within each round. Prints figures; passes or fails nothing.
//
//   bench_declaracao [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS]   (default 10000 240 5)

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/Relogio.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "support/BasePagamentos.h"
#include "support/MedidaProcesso.h"
#include "support/MedidaTempos.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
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
        "group by MOV.NFunc,Func1.NFiscal order by MOV.NFunc,Func1.NFiscal";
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

const char* const Ano2024 = "2024";
const char* const Parametros[] = {"--nif",     "501234567", "--rep-financas",  "0345",
                                  "--nif-toc", "123456789", "--nif-rep-legal", "987654321"};

// The command a user would give, run to its end.
bool processo(const QString& pasta, const QString& ficheiro)
{
    QStringList argumentos{QStringLiteral("--servidor"),   QStringLiteral("sqlite:") + pasta,
                           QStringLiteral("--ano"),        QString::fromLatin1(Ano2024),
                           QStringLiteral("--ficheiro"),   ficheiro,
                           QStringLiteral("--base-dados"), QStringLiteral("EMPA")};
    for (const char* p : Parametros) argumentos.append(QString::fromLatin1(p));
    QProcess cli;
    cli.start(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("modelo10-cli")),
              argumentos);
    if (!cli.waitForFinished(-1) || cli.exitStatus() != QProcess::NormalExit || cli.exitCode() != 0) {
        std::fprintf(stderr, "modelo10-cli failed (%d): %s%s\n", cli.exitCode(),
                     qPrintable(cli.errorString()), cli.readAllStandardError().constData());
        return false;
    }
    return true;
}

int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

bool corre(teste::FormaTabelas forma, int funcionarios, int linhas, int repeticoes)
{
    QTemporaryDir dir;
    const QString caminho = dir.filePath("EMPA.db");
    const auto inicio = Cronometro::now();
    if (const Estado criada = teste::criarEmpresaGrande(caminho, funcionarios, linhas, forma); !criada) {
        std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
        return false;
    }
    std::printf("%s: %d employees x %d rows, built in %.1f s\n",
                forma == teste::FormaTabelas::Usuais ? "usual tables (MOV of seven columns)"
                                                     : "narrow tables (MOV of four columns, amounts as text)",
                funcionarios, linhas, segundos(inicio));

    LigadorServidor ligador(DefinicoesLigacao{"sqlite:" + dir.path(), {}, {}});
    GravadorFicheiroAtomico gravador({caminho});
    const RelogioSistema relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    const CamposDeclaracao campos{
        *Ano::deTexto(QString::fromLatin1(Ano2024)), dir.filePath("modelo10.txt"),
        QString::fromLatin1(Parametros[1]),          QString::fromLatin1(Parametros[3]),
        QString::fromLatin1(Parametros[5]),          QString::fromLatin1(Parametros[7])};

    long long lidas = 0;
    const std::vector<Tempos> t = mede(
        repeticoes, {
                        [&] { return chao(caminho, lidas); },
                        [&] { return processo(dir.path(), dir.filePath("processo.txt")); },
                        [&] {
                            TotaisDeclaracao totais;
                            const ResultadoDeclaracao resultado = execucao.executar(campos, {"EMPA"}, totais);
                            if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) {
                                std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
                                return false;
                            }
                            return totais.N() == funcionarios;
                        },
                    });
    const Tempos &minimo = t[0], &cli = t[1], &interno = t[2];
    std::printf("  rows stepped by the floor: %lld; medians of %d rounds\n", lidas, repeticoes);
    std::printf("  floor, same queries through the SQLite library, every column as text: %.3f s\n",
                minimo.mediana);
    std::printf("  modelo10-cli, whole process:                 %.3f s (best %.3f s)\n", cli.mediana,
                cli.melhor);
    std::printf("  declaration run inside this process:         %.3f s (best %.3f s)\n", interno.mediana,
                interno.melhor);
    std::printf("  ratio modelo10-cli/floor: %.2f (target <= 1.3); run inside/floor: %.2f\n",
                cli.mediana / minimo.mediana, interno.mediana / minimo.mediana);
    std::printf("  peak memory of this process so far: %ld KB\n\n", memoriaMaximaKb());
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int funcionarios = argumento(argc, argv, 1, 10000);
    const int linhas = argumento(argc, argv, 2, 240);
    const int repeticoes = std::max(1, argumento(argc, argv, 3, 5));
    std::printf("peak memory before any company: %ld KB\n\n", memoriaMaximaKb());
    for (const teste::FormaTabelas forma : {teste::FormaTabelas::Usuais, teste::FormaTabelas::Estreitas}) {
        if (!corre(forma, funcionarios, linhas, repeticoes)) return 1;
    }
    return 0;
}
