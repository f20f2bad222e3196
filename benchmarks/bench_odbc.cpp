// Times a whole declaration run over the stand-in SQL Server (FreeTDS's ODBC
// driver, TDS over loopback) against a bare ODBC loop that sends the same
// query texts one per request through the same driver and fetches every
// column as text; and the run with one query per request, as it was before.
// Then the same over the run's T-SQL engine (M10_BABELFISH), where there is
// one, the company made there through T-SQL. Compares the CPU time of this
// process only: the servers' own time says nothing of ours. Checks that each
// file has the embedded engine's bytes. Prints figures; passes or fails
// nothing.
//
//   bench_odbc [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS]   (default 1000 240 3)

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/Relogio.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/ConstrutorLigacao.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/motores/TextoLigacaoOdbc.h"
#include "support/BasePagamentos.h"
#include "support/LerFicheiro.h"
#include "support/MedidaProcesso.h"
#include "support/MotorTsql.h"
#include "support/ServidorTeste.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#ifdef Q_OS_WIN
// The bare loop calls ODBC's narrow functions, as on Linux.
#undef UNICODE
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

using namespace m10;

namespace {

using Cronometro = std::chrono::steady_clock;

struct Medida {
    double cpu = 0;  // user + system of this process, every thread
    double real = 0;
};

template <typename F>
Medida medir(F&& f, bool& ok)
{
    const double cpu = tempoCpuSegundos();
    const auto inicio = Cronometro::now();
    ok = f();
    return {tempoCpuSegundos() - cpu, std::chrono::duration<double>(Cronometro::now() - inicio).count()};
}

// The bare loop: the list query, then one movement query per employee, every
// column of every row fetched as text.
bool odbcNu(const std::string& textoLigacao, long long& valores)
{
    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC ligacao = SQL_NULL_HDBC;
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &ambiente);
    SQLSetEnvAttr(ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, ambiente, &ligacao);
    std::string copia = textoLigacao;
    if (!SQL_SUCCEEDED(SQLDriverConnect(ligacao, nullptr, reinterpret_cast<SQLCHAR*>(copia.data()), SQL_NTS,
                                        nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT)))
        return false;
    auto consultar = [&](const std::string& sql, std::vector<std::string>* primeira) {
        SQLHSTMT instrucao = SQL_NULL_HSTMT;
        SQLAllocHandle(SQL_HANDLE_STMT, ligacao, &instrucao);
        std::string s = sql;
        if (!SQL_SUCCEEDED(SQLExecDirect(instrucao, reinterpret_cast<SQLCHAR*>(s.data()), SQL_NTS)))
            return false;
        SQLSMALLINT colunas = 0;
        SQLNumResultCols(instrucao, &colunas);
        char texto[8192];
        while (SQL_SUCCEEDED(SQLFetch(instrucao))) {
            for (SQLUSMALLINT c = 1; c <= colunas; ++c) {
                SQLLEN indicador = 0;
                SQLGetData(instrucao, c, SQL_C_CHAR, texto, sizeof texto, &indicador);
                ++valores;
                if (primeira && c == 1) primeira->emplace_back(texto);
            }
        }
        SQLFreeHandle(SQL_HANDLE_STMT, instrucao);
        return true;
    };
    std::vector<std::string> funcionarios;
    bool ok = consultar(
        "Select MOV.NFunc,FUNC1.NFISCAL from MOV INNER Join FUNC1 on FUNC1.NFUNC=MOV.NFUNC "
        "where Ano=2024 group by MOV.NFunc,Func1.NFiscal order by MOV.NFunc,Func1.NFiscal",
        &funcionarios);
    for (const std::string& nfunc : funcionarios) {
        ok = ok && consultar("Select *  from MOV where Ano=2024  and NFunc ='" + nfunc + "' ", nullptr);
    }
    SQLDisconnect(ligacao);
    SQLFreeHandle(SQL_HANDLE_DBC, ligacao);
    SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
    return ok && !funcionarios.empty();
}

int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

double mediana(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The three ways over one server, `repeticoes` times each; the run's file is
// compared with the embedded engine's.
bool medir(const char* servidor, const DefinicoesLigacao& definicoes, const QString& base, int funcionarios,
           int linhas, int repeticoes, const QString& pasta, const QByteArray& esperado)
{
    ConstrutorLigacao construtor;
    construtor.Servidor(definicoes.servidor);
    construtor.BaseDados(base);
    construtor.Utilizador(definicoes.utilizador);
    construtor.Password(definicoes.password);
    const std::string textoOdbc = textoLigacaoOdbc(*construtor.Descricao())->toStdString();

    GravadorFicheiroAtomico gravador({});
    const RelogioSistema relogio;
    const QString ficheiro = pasta + QStringLiteral("/modelo10.txt");
    const CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), ficheiro, "501234567", "0345", "123456789", "987654321"};
    bool iguais = true;
    // The run as it is, and with one movement query per request as it sent them before.
    DefinicoesLigacao umaAUma = definicoes;
    umaAUma.limites.instrucoes = 1;
    const auto declarar = [&](const DefinicoesLigacao& comLote) {
        return [&, comLote] {
            LigadorServidor ligador(comLote);
            ExecucaoDeclaracao execucao(ligador, gravador, relogio);
            TotaisDeclaracao totais;
            const ResultadoDeclaracao resultado = execucao.executar(campos, {base}, totais);
            if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) {
                std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
                return false;
            }
            iguais = iguais && teste::lerFicheiro(ficheiro).mid(18) == esperado.mid(18);  // after the date
            return totais.N() == funcionarios;
        };
    };

    std::vector<double> cpuNu, realNu, cpuRun, realRun, cpuUma, realUma;
    long long valores = 0;
    for (int r = 0; r < repeticoes; ++r) {
        bool ok = false;
        const Medida nu = medir([&] { return odbcNu(textoOdbc, valores); }, ok);
        if (!ok) {
            std::fprintf(stderr, "the bare ODBC loop failed\n");
            return false;
        }
        cpuNu.push_back(nu.cpu);
        realNu.push_back(nu.real);
        const Medida run = medir(declarar(definicoes), ok);
        if (!ok) return false;
        cpuRun.push_back(run.cpu);
        realRun.push_back(run.real);
        const Medida uma = medir(declarar(umaAUma), ok);
        if (!ok) return false;
        cpuUma.push_back(uma.cpu);
        realUma.push_back(uma.real);
    }

    std::printf("company: %d employees x %d rows over %s\n", funcionarios, linhas, servidor);
    std::printf("bare ODBC loop, every column as text: CPU %.3f s, elapsed %.3f s (medians of %d)\n",
                mediana(cpuNu), mediana(realNu), repeticoes);
    std::printf("declaration run:                      CPU %.3f s, elapsed %.3f s\n", mediana(cpuRun),
                mediana(realRun));
    std::printf("the run, one query per request:       CPU %.3f s, elapsed %.3f s\n", mediana(cpuUma),
                mediana(realUma));
    std::printf(
        "ratio of this process's CPU time, run/bare loop: %.2f (target <= 1.5); one per request: %.2f; %s\n",
        mediana(cpuRun) / mediana(cpuNu), mediana(cpuUma) / mediana(cpuNu),
        iguais ? "same bytes as the embedded engine" : "BYTES DIFFER FROM THE EMBEDDED ENGINE");
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int funcionarios = argumento(argc, argv, 1, 1000);
    const int linhas = argumento(argc, argv, 2, 240);
    const int repeticoes = std::max(1, argumento(argc, argv, 3, 3));

    QTemporaryDir dir;
    if (const Estado criada = teste::criarEmpresaGrande(dir.filePath("EMPA.db"), funcionarios, linhas);
        !criada) {
        std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
        return 1;
    }
    const QString embutido = dir.filePath("embutido");
    QDir().mkpath(embutido);
    QString erro;
    {
        // The embedded engine's file, to compare each server's with.
        LigadorServidor ligador(DefinicoesLigacao{QStringLiteral("sqlite:") + dir.path(), {}, {}});
        GravadorFicheiroAtomico gravador({});
        const RelogioSistema relogio;
        ExecucaoDeclaracao execucao(ligador, gravador, relogio);
        TotaisDeclaracao totais;
        const CamposDeclaracao campos{*Ano::deTexto(u"2024"),
                                      embutido + QStringLiteral("/modelo10.txt"),
                                      "501234567",
                                      "0345",
                                      "123456789",
                                      "987654321"};
        if (execucao.executar(campos, {QStringLiteral("EMPA")}, totais).desfecho !=
            ResultadoDeclaracao::Desfecho::Concluida)
            return 1;
    }
    const QByteArray esperado = teste::lerFicheiro(embutido + QStringLiteral("/modelo10.txt"));

    const std::unique_ptr<teste::ServidorTds> servidor =
        teste::ServidorTds::iniciar(dir.path(), "bench", "bench", &erro);
    if (!servidor) {
        std::fprintf(stderr, "the stand-in server did not start: %s\n", qPrintable(erro));
        return 1;
    }
    if (!medir("the stand-in SQL Server", {servidor->nomeServidor(), "bench", "bench"}, "EMPA", funcionarios,
               linhas, repeticoes, dir.path(), esperado))
        return 1;

    // The same against the T-SQL engine of the run, where there is one.
    const auto motor = teste::MotorTsql::daExecucao(&erro);
    if (!motor) {
        std::printf("\n(no T-SQL engine: %s)\n", qPrintable(erro));
        return 0;
    }
    const auto inicio = Cronometro::now();
    const Resultado<QString> base = motor->criarEmpresaGrande("BENCH", funcionarios, linhas, 501234567);
    if (!base) {
        std::fprintf(stderr, "%s\n", qPrintable(base.falha().descricao));
        return 1;
    }
    std::printf("\n(the company made on the T-SQL engine through T-SQL in %.1f s)\n",
                std::chrono::duration<double>(Cronometro::now() - inicio).count());
    return medir("the T-SQL engine", motor->definicoes(), *base, funcionarios, linhas, repeticoes, dir.path(),
                 esperado)
               ? 0
               : 1;
}
