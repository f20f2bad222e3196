// Times the batch (modelo10-cli lote) against the same companies declared one
// by one with the single-company command, each its own process, over the
// stand-in SQL Server with a simulated round trip on every request, and over
// the run's T-SQL engine (M10_BABELFISH) where there is one; then an
// office of many small companies on the embedded engine: the time per
// company and the peak memory, which must not grow with the number of
// companies. Prints figures; passes or fails nothing.
//
//   bench_lote [COMPANIES] [REPETITIONS] [OFFICE...]   (default 40 3 100 300)

#include "declaration/execucao/Relogio.h"
#include "declaration/lote/ExecucaoLote.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/BasePagamentos.h"
#include "support/LerFicheiro.h"
#include "support/MedidaProcesso.h"
#include "support/MedidaTempos.h"
#include "support/MotorTsql.h"
#include "support/Programas.h"
#include "support/ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace m10;

namespace {

constexpr int FuncionariosGabinete = 20;
constexpr int LinhasGabinete = 12;
constexpr int AtrasoMs = 1;
constexpr int FuncionariosEscritorio = 10;
constexpr int LinhasEscritorio = 12;
const QString Utilizador = QStringLiteral("gabinete");
const QString Password = QStringLiteral("pw");

QString nomeBase(int i)
{
    // Names are padded to three digits: i = 7 gives "EMP007". A field width only pads, so 1234
    // gives "EMP1234".
    return QStringLiteral("EMP%1").arg(i, 3, 10, QChar(u'0'));
}

qint64 nif(int i)
{
    // Each company's tax number: i = 3 gives 500000033. The batch names each file after it,
    // modelo10-2024-<number>.txt, and the comparisons find files that way.
    return 500000000 + 11 * i;
}

// Distinct companies: each database its own tax number.
bool criarEmpresas(const QString& pasta, int quantas, int funcionarios, int linhas)
{
    for (int i = 0; i < quantas; ++i) {
        const Estado criada =
            teste::criarEmpresaGrande(pasta + u'/' + nomeBase(i) + QStringLiteral(".db"), funcionarios,
                                      linhas, teste::FormaTabelas::Usuais, nif(i));
        if (!criada) {
            std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
            return false;
        }
    }
    return true;
}

bool correr(const QStringList& argumentos, const QString& password)
{
    QProcess processo;
    // The child inherits the whole system environment plus MODELO10_PASSWORD.
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MODELO10_PASSWORD"), password);
    processo.setProcessEnvironment(ambiente);
    processo.start(teste::caminhoPrograma("modelo10-cli"), argumentos);
    // No timeout. A crash or abnormal end counts as failure.
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit) return false;
    // A company whose numbers fail their check is still written (status 0).
    if (processo.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", processo.readAllStandardError().constData());
        return false;
    }
    return true;
}

// One by one against the batch over one server whose companies are `bases`
// (the i-th of tax number 500000000 + 11 i); the batch's files land in
// `saida`. `servidor` is --servidor and the login.
bool medirLote(const char* descricao, const QStringList& servidor, const QString& password,
               const QStringList& nomes, int repeticoes, const QString& saida)
{
    const int empresas = static_cast<int>(nomes.size());
    // Server arguments plus the year, shared by the one-by-one runs and the batch.
    const QStringList comum = servidor + QStringList{QStringLiteral("--ano"), QStringLiteral("2024")};
    QStringList bases;
    // The batch receives every company as its own --base-dados pair.
    for (const QString& nome : nomes) bases << QStringLiteral("--base-dados") << nome;

    // One process per company, each writing unica-<i>.txt into `saida`. It stops at the first
    // failing company.
    const auto umaAUma = [&] {
        for (int i = 0; i < empresas; ++i) {
            if (!correr(comum + QStringList{QStringLiteral("--ficheiro"),
                                            saida + QStringLiteral("/unica-%1.txt").arg(i),
                                            QStringLiteral("--base-dados"), nomes[i]},
                        password))
                return false;
        }
        return true;
    };
    // Returns a closure that owns its own copy of `ligacoes`; the rest is captured by reference
    // from this function.
    const auto lote = [&](int ligacoes) {
        return [&, ligacoes] {
            return correr(QStringList{QStringLiteral("lote")} + comum +
                              QStringList{QStringLiteral("--pasta"), saida, QStringLiteral("--ligacoes"),
                                          QString::number(ligacoes)} +
                              bases,
                          password);
        };
    };
    // Three contenders: t[0] one by one, t[1] the batch on one connection, t[2] on four.
    const std::vector<Tempos> t = mede(repeticoes, {umaAUma, lote(1), lote(4)});
    // Each company's file of the batch is its single run's.
    bool iguais = true;
    // Byte comparison of each company's single-run file with the batch file named after its tax
    // number. It reads the files of the last round.
    for (int i = 0; i < empresas; ++i) {
        iguais =
            iguais && teste::lerFicheiro(saida + QStringLiteral("/unica-%1.txt").arg(i)) ==
                          teste::lerFicheiro(saida + QStringLiteral("/modelo10-2024-%1.txt").arg(nif(i)));
    }
    std::printf("%d empresas de %d funcionários × %d linhas, %s (melhor / mediana de %d):\n", empresas,
                FuncionariosGabinete, LinhasGabinete, descricao, repeticoes);
    std::printf("  uma a uma (%d processos)   %7.2f s  %7.2f s\n", empresas, t[0].melhor, t[0].mediana);
    std::printf("  lote --ligacoes 1           %7.2f s  %7.2f s   %.2f do tempo de uma a uma\n", t[1].melhor,
                t[1].mediana, t[1].mediana / t[0].mediana);
    std::printf(
        "  lote --ligacoes 4           %7.2f s  %7.2f s   %.2f do tempo de uma a uma (objetivo: até 0,25)\n",
        t[2].melhor, t[2].mediana, t[2].mediana / t[0].mediana);
    std::printf("  %s\n", iguais ? "os ficheiros do lote são os de cada empresa sozinha"
                                 : "OS FICHEIROS DO LOTE DIFEREM DOS DE CADA EMPRESA SOZINHA");
    return true;
}

int contraServidor(int empresas, int repeticoes, const QString& saida)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("servidor"));
    // `pasta` holds the databases the server reads, and `saida` the declarations. Both must exist
    // before anything runs.
    if (!QDir().mkpath(pasta) || !QDir().mkpath(saida)) return 1;
    if (!criarEmpresas(pasta, empresas, FuncionariosGabinete, LinhasGabinete)) return 1;
    QString erro;
    const auto servidor = teste::ServidorTds::iniciar(
        pasta, Utilizador, Password, &erro, QStringLiteral("127.0.0.1"),
        {QStringLiteral("--atraso-ms"), QString::number(AtrasoMs), QStringLiteral("--processos")});
    if (!servidor) {
        std::fprintf(stderr, "%s\n", qPrintable(erro));
        return 1;
    }
    QStringList nomes;
    for (int i = 0; i < empresas; ++i) nomes << nomeBase(i);
    // Kept in a variable so that the pointer passed below stays valid for all of medirLote.
    const QByteArray descricao =
        QStringLiteral("servidor SQL de teste com %1 ms por pedido").arg(AtrasoMs).toUtf8();
    return medirLote(descricao.constData(),
                     {QStringLiteral("--servidor"), servidor->nomeServidor(), QStringLiteral("--utilizador"),
                      Utilizador},
                     Password, nomes, repeticoes, saida)
               ? 0
               : 1;
}

// The same companies made through T-SQL on the run's engine, where there is
// one; its files compared with the stand-in's (`doSubstituto`).
int contraMotor(int empresas, int repeticoes, const QString& doSubstituto)
{
    QString razao;
    // Having no T-SQL engine is not an error: the reason is printed and 0 returned, so the office
    // part still runs.
    const auto motor = teste::MotorTsql::daExecucao(&razao);
    if (!motor) {
        std::printf("(sem motor T-SQL: %s)\n", qPrintable(razao));
        return 0;
    }
    QStringList nomes;
    for (int i = 0; i < empresas; ++i) {
        const Resultado<QString> criada =
            motor->criarEmpresaGrande(nomeBase(i), FuncionariosGabinete, LinhasGabinete, nif(i));
        if (!criada) {
            std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
            return 1;
        }
        // The names come from the engine's result, not from nomeBase, and the runs use them as
        // they are.
        nomes << *criada;
    }
    QTemporaryDir dir;
    const QString saida = dir.filePath(QStringLiteral("declaracoes"));
    if (!QDir().mkpath(saida)) return 1;
    if (!medirLote("motor T-SQL",
                   {QStringLiteral("--servidor"), motor->servidor(), QStringLiteral("--utilizador"),
                    motor->utilizador()},
                   motor->password(), nomes, repeticoes, saida))
        return 1;
    bool iguais = true;
    for (int i = 0; i < empresas; ++i) {
        const QString ficheiro = QStringLiteral("/modelo10-2024-%1.txt").arg(nif(i));
        iguais =
            iguais && teste::lerFicheiro(saida + ficheiro) == teste::lerFicheiro(doSubstituto + ficheiro);
    }
    std::printf("  %s\n", iguais ? "os mesmos bytes que pelo servidor SQL de teste"
                                 : "BYTES DIFERENTES DOS DO SERVIDOR SQL DE TESTE");
    return 0;
}

// One office, in this process alone so that its peak memory is this run's:
// prints the seconds and the peak in KB.
int escritorio(const QString& pasta, int empresas)
{
    QStringList bases;
    for (int i = 0; i < empresas; ++i) bases << nomeBase(i);
    const DefinicoesLigacao definicoes{QStringLiteral("sqlite:") + pasta, {}, {}};
    GravadorFicheiroAtomico gravador(ficheirosBasesDados(definicoes));
    const RelogioSistema relogio;
    // A factory that ignores its argument and makes a new embedded-engine connector on each call.
    ExecucaoLote lote(
        [&](const std::function<bool()>&) { return std::make_unique<LigadorServidor>(definicoes); }, gravador,
        relogio);
    PedidoLote pedido;
    pedido.bases = bases;
    pedido.ano = *Ano::deTexto(u"2024");
    pedido.pasta = pasta + QStringLiteral("/declaracoes");
    if (!QDir().mkpath(pedido.pasta)) return 1;
    // Only the batch itself is timed, not the set-up.
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoLote resultado = lote.executar(pedido);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    // Every company must end as Declarada, or the office counts as failed.
    if (resultado.contar(EmpresaLote::Desfecho::Declarada) != empresas) {
        std::fprintf(stderr, "nem todas as empresas foram declaradas\n");
        return 1;
    }
    // Two space-separated figures, seconds then KB, which escritorios parses from this process's
    // output.
    std::printf("%f %ld\n", segundos, memoriaMaximaKb());
    return 0;
}

int escritorios(const QList<int>& tamanhos)
{
    std::printf("Escritório no motor embutido, empresas de %d funcionários × %d linhas, %d ligações:\n",
                FuncionariosEscritorio, LinhasEscritorio, LigacoesLoteOmissao);
    for (const int empresas : tamanhos) {
        QTemporaryDir dir;
        if (!criarEmpresas(dir.path(), empresas, FuncionariosEscritorio, LinhasEscritorio)) return 1;
        // Runs this same program with --escritorio in a child, so the peak memory read is that
        // office's alone. It excludes building the companies and earlier sizes.
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--escritorio"), dir.path(), QString::number(empresas)});
        if (!filho.waitForFinished(-1) || filho.exitCode() != 0) {
            std::fprintf(stderr, "%s\n", filho.readAllStandardError().constData());
            return 1;
        }
        // A missing figure becomes an empty string and so 0. trimmed drops the newline after the
        // KB figure.
        const QStringList figuras = QString::fromLatin1(filho.readAllStandardOutput()).split(u' ');
        const double segundos = figuras.value(0).toDouble();
        const long kb = figuras.value(1).trimmed().toLong();
        // Milliseconds per company are 1000 × seconds / companies: 12 s for 300 gives 40 ms.
        std::printf("  %4d empresas  %7.2f s  %6.1f ms por empresa  memória máxima %6.1f MB\n", empresas,
                    segundos, 1000 * segundos / empresas, static_cast<double>(kb) / 1024);
    }
    return 0;
}

int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The child mode for one office, handled before any other argument is read.
    if (argc == 4 && std::strcmp(argv[1], "--escritorio") == 0)
        return escritorio(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    const int empresas = std::max(1, argumento(argc, argv, 1, 40));
    const int repeticoes = std::max(1, argumento(argc, argv, 2, 3));
    QList<int> tamanhos;
    // Every argument after the third is an office size, raised to at least 1. With none given, 100
    // and 300 are used.
    for (int i = 3; i < argc; ++i) tamanhos.append(std::max(1, std::atoi(argv[i])));
    if (tamanhos.isEmpty()) tamanhos = {100, 300};

    QTemporaryDir substituto;
    if (const int estado = contraServidor(empresas, repeticoes, substituto.path()); estado != 0)
        return estado;
    if (const int estado = contraMotor(empresas, repeticoes, substituto.path()); estado != 0) return estado;
    return escritorios(tamanhos);
}
