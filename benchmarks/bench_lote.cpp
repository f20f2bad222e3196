// Times the batch (modelo10-cli lote) against the same companies declared one
// by one with the single-company command, each its own process, over the
// stand-in SQL Server with a simulated round trip on every request; then an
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
#include "support/MedidaProcesso.h"
#include "support/MedidaTempos.h"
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
    return QStringLiteral("EMP%1").arg(i, 3, 10, QChar(u'0'));
}

// Distinct companies: each database its own tax number.
bool criarEmpresas(const QString& pasta, int quantas, int funcionarios, int linhas)
{
    for (int i = 0; i < quantas; ++i) {
        const Estado criada =
            teste::criarEmpresaGrande(pasta + u'/' + nomeBase(i) + QStringLiteral(".db"), funcionarios,
                                      linhas, teste::FormaTabelas::Usuais, 500000000 + 11 * i);
        if (!criada) {
            std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
            return false;
        }
    }
    return true;
}

bool correr(const QStringList& argumentos)
{
    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QStringLiteral("MODELO10_PASSWORD"), Password);
    processo.setProcessEnvironment(ambiente);
    processo.start(teste::caminhoPrograma("modelo10-cli"), argumentos);
    if (!processo.waitForFinished(-1) || processo.exitStatus() != QProcess::NormalExit) return false;
    // A company whose numbers fail their check is still written (status 0).
    if (processo.exitCode() != 0) {
        std::fprintf(stderr, "%s\n", processo.readAllStandardError().constData());
        return false;
    }
    return true;
}

int contraServidor(int empresas, int repeticoes)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("servidor"));
    const QString saida = dir.filePath(QStringLiteral("declaracoes"));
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
    const QStringList comum{QStringLiteral("--servidor"),   servidor->nomeServidor(),
                            QStringLiteral("--utilizador"), Utilizador,
                            QStringLiteral("--ano"),        QStringLiteral("2024")};
    QStringList bases;
    for (int i = 0; i < empresas; ++i) bases << QStringLiteral("--base-dados") << nomeBase(i);

    const auto umaAUma = [&] {
        for (int i = 0; i < empresas; ++i) {
            if (!correr(comum + QStringList{QStringLiteral("--ficheiro"),
                                            saida + QStringLiteral("/unica-%1.txt").arg(i),
                                            QStringLiteral("--base-dados"), nomeBase(i)}))
                return false;
        }
        return true;
    };
    const auto lote = [&](int ligacoes) {
        return [&, ligacoes] {
            return correr(QStringList{QStringLiteral("lote")} + comum +
                          QStringList{QStringLiteral("--pasta"), saida, QStringLiteral("--ligacoes"),
                                      QString::number(ligacoes)} +
                          bases);
        };
    };
    const std::vector<Tempos> t = mede(repeticoes, {umaAUma, lote(1), lote(4)});
    std::printf(
        "%d empresas de %d funcionários × %d linhas, servidor SQL de teste com %d ms por pedido "
        "(melhor / mediana de %d):\n",
        empresas, FuncionariosGabinete, LinhasGabinete, AtrasoMs, repeticoes);
    std::printf("  uma a uma (%d processos)   %7.2f s  %7.2f s\n", empresas, t[0].melhor, t[0].mediana);
    std::printf("  lote --ligacoes 1           %7.2f s  %7.2f s   %.2f do tempo de uma a uma\n", t[1].melhor,
                t[1].mediana, t[1].mediana / t[0].mediana);
    std::printf(
        "  lote --ligacoes 4           %7.2f s  %7.2f s   %.2f do tempo de uma a uma (objetivo: até 0,25)\n",
        t[2].melhor, t[2].mediana, t[2].mediana / t[0].mediana);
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
    ExecucaoLote lote(
        [&](const std::function<bool()>&) { return std::make_unique<LigadorServidor>(definicoes); }, gravador,
        relogio);
    PedidoLote pedido;
    pedido.bases = bases;
    pedido.ano = *Ano::deTexto(u"2024");
    pedido.pasta = pasta + QStringLiteral("/declaracoes");
    if (!QDir().mkpath(pedido.pasta)) return 1;
    const auto inicio = std::chrono::steady_clock::now();
    const ResultadoLote resultado = lote.executar(pedido);
    const double segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    if (resultado.contar(EmpresaLote::Desfecho::Declarada) != empresas) {
        std::fprintf(stderr, "nem todas as empresas foram declaradas\n");
        return 1;
    }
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
        QProcess filho;
        filho.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--escritorio"), dir.path(), QString::number(empresas)});
        if (!filho.waitForFinished(-1) || filho.exitCode() != 0) {
            std::fprintf(stderr, "%s\n", filho.readAllStandardError().constData());
            return 1;
        }
        const QStringList figuras = QString::fromLatin1(filho.readAllStandardOutput()).split(u' ');
        const double segundos = figuras.value(0).toDouble();
        const long kb = figuras.value(1).trimmed().toLong();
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
    if (argc == 4 && std::strcmp(argv[1], "--escritorio") == 0)
        return escritorio(QString::fromLocal8Bit(argv[2]), std::atoi(argv[3]));

    const int empresas = std::max(1, argumento(argc, argv, 1, 40));
    const int repeticoes = std::max(1, argumento(argc, argv, 2, 3));
    QList<int> tamanhos;
    for (int i = 3; i < argc; ++i) tamanhos.append(std::max(1, std::atoi(argv[i])));
    if (tamanhos.isEmpty()) tamanhos = {100, 300};

    if (const int estado = contraServidor(empresas, repeticoes); estado != 0) return estado;
    return escritorios(tamanhos);
}
