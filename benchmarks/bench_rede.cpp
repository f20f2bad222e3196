// Times one company's declaration over the stand-in SQL Server at several
// round-trip times (the server waits that long before it answers each
// request, as a distant server would), its movement queries sent one per
// request and several per request, and counts the requests each way sends;
// checks that every file has the bytes the embedded engine writes from the
// same database. Then the same over the run's T-SQL engine (M10_BABELFISH),
// where there is one, behind a slow link of the same waits. Prints figures;
// passes or fails nothing.
//
//   bench_rede [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS] [MS...]   (default 1000 24 3 0 1 10 30)

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/motores/LimitesPedido.h"
#include "support/BasePagamentos.h"
#include "support/LerFicheiro.h"
#include "support/MedidaTempos.h"
#include "support/MotorTsql.h"
#include "support/RelogioFixo.h"
#include "support/ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <vector>

using namespace m10;

namespace {

// Reads argument i as an integer, or omissao when fewer arguments were given; std::atoi turns text
// that is not a number into 0.
int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

// The requests a client sent, as the stand-in's log records them.
qsizetype pedidosNoRegisto(const QString& caminho)
{
    QFile registo(caminho);
    // Returns -1 when the log cannot be opened, and the caller prints that as -1 requests per run
    // rather than stopping.
    if (!registo.open(QIODevice::ReadOnly)) return -1;
    // Counts each line that starts with one word, a bracketed number and one of these request
    // kinds. MultilineOption lets ^ match at every line start, and \b keeps a longer word such as
    // SQLX from counting as SQL. The expression is static, so it is compiled once for all calls.
    static const QRegularExpression pedido(
        QStringLiteral("^\\S+ \\[\\d+\\] (PRELOGIN|LOGIN7|SQL|RPC|TRANSAÇÃO|ATTENTION)\\b"),
        QRegularExpression::MultilineOption);
    const QString texto = QString::fromUtf8(registo.readAll());
    qsizetype n = 0;
    // The log covers every repetition of one way, so the caller divides this total by the
    // repetitions.
    for (auto it = pedido.globalMatch(texto); it.hasNext(); it.next()) ++n;
    return n;
}

// Declares the database `base` of `servidor` into `ficheiro`.
bool declarar(const DefinicoesLigacao& definicoes, const QString& ficheiro,
              const QString& base = QStringLiteral("EMPA"))
{
    // The connector, the writer and the fixed clock are built anew on each call, so every timed
    // run starts from fresh objects.
    LigadorServidor ligador(definicoes);
    GravadorFicheiroAtomico gravador({});
    const teste::RelogioFixo relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    // The fields are the same on every call, with the year and the company's numbers fixed, so the
    // same database gives the same bytes whichever engine serves it.
    const CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), ficheiro, "501234567", "0345", "123456789", "987654321"};
    TotaisDeclaracao totais;
    // Only the one database base is declared; the totals are filled in but not read here.
    const ResultadoDeclaracao resultado = execucao.executar(campos, {base}, totais);
    // Any outcome but Concluida counts as failure, and the false that the timed job passes on
    // makes mede end the program.
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Concluida) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
        return false;
    }
    return true;
}

// The same company made through T-SQL on the run's T-SQL engine, where there
// is one, reached through a slow link (support/retransmissor.py) that holds
// its answers back as long as the stand-in waits, and counts the requests.
int contraMotor(int funcionarios, int linhas, int repeticoes, const QList<int>& atrasos, const QString& pasta,
                const QByteArray& esperado)
{
    QString erro;
    const auto motor = teste::MotorTsql::daExecucao(&erro);
    // With no engine this returns 0, so the run still ends well after the server figures.
    if (!motor) {
        std::printf("(no T-SQL engine: %s)\n", qPrintable(erro));
        return 0;
    }
    // The engine's company gets the same employee and row counts as the embedded file, so its
    // declaration can be compared with esperado; base holds the database name that declarar is
    // given.
    const Resultado<QString> base =
        motor->criarEmpresaGrande(QStringLiteral("REDE"), funcionarios, linhas, 501234567);
    if (!base) {
        std::fprintf(stderr, "%s\n", qPrintable(base.falha().descricao));
        return 1;
    }
    std::printf("the same company over the T-SQL engine, through a link that holds each answer back:\n");
    // Two ways: the first limit set to 1 with the default byte limit, and the default limits,
    // which send several queries per request.
    const LimitesPedido formas[] = {{1, LimitesPedido().bytes}, LimitesPedido()};
    const char* const nomes[] = {"one query per request", "several per request"};
    // Holds each way's median at the first wait listed, which later waits are divided by. That is
    // 0 ms with the defaults, and the value stays 0 until the first pass fills it.
    double semAtraso[2] = {0, 0};
    for (const int ms : atrasos) {
        // One relay per way and per wait, each with its own count file, so the two ways' requests
        // are counted apart. The vector keeps the relays alive while mede runs the jobs.
        std::vector<std::unique_ptr<teste::Retransmissor>> ligacoes;
        std::vector<std::function<bool()>> trabalhos;
        QStringList contagens;
        bool iguais[2] = {true, true};
        for (int f = 0; f < 2; ++f) {
            contagens.append(QStringLiteral("%1/pedidos-motor-%2-%3.txt").arg(pasta).arg(ms).arg(f));
            ligacoes.push_back(
                teste::Retransmissor::iniciar(motor->endereco(), motor->porta(), ms, contagens[f], &erro));
            if (!ligacoes.back()) {
                std::fprintf(stderr, "the slow link did not start: %s\n", qPrintable(erro));
                return 1;
            }
            DefinicoesLigacao definicoes = motor->definicoes();
            definicoes.servidor = ligacoes.back()->nomeServidor();
            definicoes.limites = formas[f];
            const QString ficheiro = QStringLiteral("%1/motor-%2-%3.txt").arg(pasta).arg(ms).arg(f);
            // definicoes, ficheiro and f are captured by value, and iguais, base and esperado by
            // reference. iguais stays false once any repetition's file differs.
            trabalhos.push_back([&, definicoes, ficheiro, f] {
                // The old file is removed first, so a failed run cannot leave an earlier file
                // behind to be compared.
                QFile::remove(ficheiro);
                if (!declarar(definicoes, ficheiro, *base)) return false;
                iguais[f] = iguais[f] && teste::lerFicheiro(ficheiro) == esperado;
                return true;
            });
        }
        // The two ways take turns in each repetition.
        const std::vector<Tempos> t = mede(repeticoes, trabalhos);
        for (int f = 0; f < 2; ++f) {
            QFile contagem(contagens[f]);
            // The relay writes one total for all repetitions, so 300 over 3 repetitions is 100
            // requests per run; -1 when the count file cannot be read.
            const double pedidos = contagem.open(QIODevice::ReadOnly)
                                       ? contagem.readAll().trimmed().toDouble() / repeticoes
                                       : -1;
            if (ms == atrasos.first()) semAtraso[f] = t[f].mediana;
            std::printf(
                "  %3d ms per request, %-21s %8.3f s %8.3f s %6.1fx %6.0f requests per run  %s\n", ms,
                nomes[f], t[f].melhor, t[f].mediana, semAtraso[f] > 0 ? t[f].mediana / semAtraso[f] : 0.0,
                pedidos,
                iguais[f] ? "same bytes as the embedded engine" : "BYTES DIFFER FROM THE EMBEDDED ENGINE");
        }
    }
    std::printf("(requests counted as the client's turns to speak, the login's included)\n");
    return 0;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int funcionarios = argumento(argc, argv, 1, 1000);
    const int linhas = argumento(argc, argv, 2, 24);
    // At least one repetition, because mede reads the first and middle of each job's times and the
    // counts are divided by this.
    const int repeticoes = std::max(1, argumento(argc, argv, 3, 3));
    QList<int> atrasos;
    // Every argument from the fourth on is a wait in ms; with none given, the waits are 0, 1, 10
    // and 30.
    for (int i = 4; i < argc; ++i) atrasos.append(std::atoi(argv[i]));
    if (atrasos.isEmpty()) atrasos = {0, 1, 10, 30};

    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("servidor"));
    if (!QDir().mkpath(pasta)) return 1;
    // The file is named EMPA.db to match the default base in declarar, and the servers serve this
    // folder.
    if (const Estado criada =
            teste::criarEmpresaGrande(pasta + QStringLiteral("/EMPA.db"), funcionarios, linhas);
        !criada) {
        std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
        return 1;
    }
    const QString embutido = dir.filePath(QStringLiteral("embutido.txt"));
    // The reference: the same database declared through the embedded engine, named by sqlite: and
    // the folder. Each server run is compared with these bytes.
    if (!declarar({QStringLiteral("sqlite:") + pasta, {}, {}}, embutido)) return 1;
    const QByteArray esperado = teste::lerFicheiro(embutido);

    // One query per request, as the run sent them before, and several, side by
    // side: two servers, so that each log counts one way's requests.
    struct Forma {
        const char* nome;
        LimitesPedido limites;
    };
    const Forma formas[] = {{"one query per request", {1, LimitesPedido().bytes}},
                            {"several per request", LimitesPedido()}};
    std::printf(
        "company: %d employees x %d rows over the stand-in SQL Server (best / median of %d; "
        "several = up to %d queries or %lld bytes)\n",
        funcionarios, linhas, repeticoes, LimitesPedido().instrucoes,
        static_cast<long long>(LimitesPedido().bytes));
    double semAtraso[2] = {0, 0};
    for (const int ms : atrasos) {
        std::vector<std::unique_ptr<teste::ServidorTds>> servidores;
        std::vector<std::function<bool()>> trabalhos;
        QStringList registos;
        bool iguais[2] = {true, true};
        // Two servers per wait, one per way, each started with --atraso-ms and its own log, so
        // each log counts only one way's requests.
        for (int f = 0; f < 2; ++f) {
            registos.append(dir.filePath(QStringLiteral("registo-%1-%2.txt").arg(ms).arg(f)));
            QString erro;
            servidores.push_back(teste::ServidorTds::iniciar(
                pasta, QStringLiteral("bench"), QStringLiteral("bench"), &erro, QStringLiteral("127.0.0.1"),
                {QStringLiteral("--atraso-ms"), QString::number(ms)}, registos[f]));
            if (!servidores.back()) {
                std::fprintf(stderr, "the stand-in server did not start: %s\n", qPrintable(erro));
                return 1;
            }
            DefinicoesLigacao definicoes{servidores.back()->nomeServidor(), QStringLiteral("bench"),
                                         QStringLiteral("bench")};
            definicoes.limites = formas[f].limites;
            const QString ficheiro = dir.filePath(QStringLiteral("tds-%1-%2.txt").arg(ms).arg(f));
            trabalhos.push_back([&, definicoes, ficheiro, f] {
                QFile::remove(ficheiro);
                if (!declarar(definicoes, ficheiro)) return false;
                iguais[f] = iguais[f] && teste::lerFicheiro(ficheiro) == esperado;
                return true;
            });
        }
        const std::vector<Tempos> t = mede(repeticoes, trabalhos);
        for (int f = 0; f < 2; ++f) {
            // The log holds every repetition's requests and is divided by the repetitions below.
            const qsizetype pedidos = pedidosNoRegisto(registos[f]);
            if (ms == atrasos.first()) semAtraso[f] = t[f].mediana;
            std::printf(
                "  %3d ms per request, %-21s %8.3f s %8.3f s %6.1fx %6.0f requests per run  %s\n", ms,
                formas[f].nome, t[f].melhor, t[f].mediana,
                semAtraso[f] > 0 ? t[f].mediana / semAtraso[f] : 0.0,
                pedidos < 0 ? -1.0 : double(pedidos) / repeticoes,
                iguais[f] ? "same bytes as the embedded engine" : "BYTES DIFFER FROM THE EMBEDDED ENGINE");
        }
    }
    std::printf(
        "(the ratio is to the same way with no wait; goal: several per request at 10 ms within 2x)\n");
    // The exit code comes from contraMotor: 0 when there is no engine or its runs finish, 1 when
    // its company or relay fails to start.
    return contraMotor(funcionarios, linhas, repeticoes, atrasos, dir.path(), esperado);
}
