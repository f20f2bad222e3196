// Times one company's declaration over the stand-in SQL Server at several
// round-trip times (the server waits that long before it answers each
// request, as a distant server would) and counts the requests the run sends;
// checks that every file has the bytes the embedded engine writes from the
// same database. Prints figures; passes or fails nothing.
//
//   bench_rede [EMPLOYEES] [ROWS_PER_EMPLOYEE] [REPETITIONS] [MS...]   (default 1000 24 3 0 1 10 30)

#include "declaration/ExecucaoDeclaracao.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"
#include "support/BasePagamentos.h"
#include "support/LerFicheiro.h"
#include "support/MedidaTempos.h"
#include "support/RelogioFixo.h"
#include "support/ServidorTeste.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

using namespace m10;

namespace {

int argumento(int argc, char** argv, int i, int omissao)
{
    return argc > i ? std::atoi(argv[i]) : omissao;
}

// The requests a client sent, as the stand-in's log records them.
qsizetype pedidosNoRegisto(const QString& caminho)
{
    QFile registo(caminho);
    if (!registo.open(QIODevice::ReadOnly)) return -1;
    static const QRegularExpression pedido(
        QStringLiteral("^\\S+ \\[\\d+\\] (PRELOGIN|LOGIN7|SQL|RPC|TRANSAÇÃO|ATTENTION)\\b"),
        QRegularExpression::MultilineOption);
    const QString texto = QString::fromUtf8(registo.readAll());
    qsizetype n = 0;
    for (auto it = pedido.globalMatch(texto); it.hasNext(); it.next()) ++n;
    return n;
}

// Declares EMPA of `servidor` into `ficheiro`.
bool declarar(const DefinicoesLigacao& definicoes, const QString& ficheiro)
{
    LigadorServidor ligador(definicoes);
    GravadorFicheiroAtomico gravador({});
    const teste::RelogioFixo relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    const CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), ficheiro, "501234567", "0345", "123456789", "987654321"};
    TotaisDeclaracao totais;
    const ResultadoDeclaracao resultado = execucao.executar(campos, {QStringLiteral("EMPA")}, totais);
    if (resultado.desfecho != ResultadoDeclaracao::Desfecho::Escrito) {
        std::fprintf(stderr, "run failed: %s\n", qPrintable(resultado.mensagem()));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int funcionarios = argumento(argc, argv, 1, 1000);
    const int linhas = argumento(argc, argv, 2, 24);
    const int repeticoes = std::max(1, argumento(argc, argv, 3, 3));
    QList<int> atrasos;
    for (int i = 4; i < argc; ++i) atrasos.append(std::atoi(argv[i]));
    if (atrasos.isEmpty()) atrasos = {0, 1, 10, 30};

    QTemporaryDir dir;
    const QString pasta = dir.filePath(QStringLiteral("servidor"));
    if (!QDir().mkpath(pasta)) return 1;
    if (const Estado criada =
            teste::criarEmpresaGrande(pasta + QStringLiteral("/EMPA.db"), funcionarios, linhas);
        !criada) {
        std::fprintf(stderr, "%s\n", qPrintable(criada.falha().descricao));
        return 1;
    }
    const QString embutido = dir.filePath(QStringLiteral("embutido.txt"));
    if (!declarar({QStringLiteral("sqlite:") + pasta, {}, {}}, embutido)) return 1;
    const QByteArray esperado = teste::lerFicheiro(embutido);

    std::printf("company: %d employees x %d rows over the stand-in SQL Server (best / median of %d)\n",
                funcionarios, linhas, repeticoes);
    double semAtraso = 0;
    for (const int ms : atrasos) {
        const QString registo = dir.filePath(QStringLiteral("registo-%1.txt").arg(ms));
        QString erro;
        const auto servidor = teste::ServidorTds::iniciar(
            pasta, QStringLiteral("bench"), QStringLiteral("bench"), &erro, QStringLiteral("127.0.0.1"),
            {QStringLiteral("--atraso-ms"), QString::number(ms), QStringLiteral("--registo"), registo});
        if (!servidor) {
            std::fprintf(stderr, "the stand-in server did not start: %s\n", qPrintable(erro));
            return 1;
        }
        const DefinicoesLigacao definicoes{servidor->nomeServidor(), QStringLiteral("bench"),
                                           QStringLiteral("bench")};
        const QString ficheiro = dir.filePath(QStringLiteral("tds-%1.txt").arg(ms));
        bool iguais = true;
        const std::vector<Tempos> t = mede(repeticoes, {[&] {
                                               QFile::remove(ficheiro);
                                               if (!declarar(definicoes, ficheiro)) return false;
                                               iguais = iguais && teste::lerFicheiro(ficheiro) == esperado;
                                               return true;
                                           }});
        const qsizetype pedidos = pedidosNoRegisto(registo);
        if (ms == atrasos.first()) semAtraso = t[0].mediana;
        std::printf("  %3d ms per request: %7.3f s  %7.3f s  %5.1fx  %6.0f requests per run  %s\n", ms,
                    t[0].melhor, t[0].mediana, semAtraso > 0 ? t[0].mediana / semAtraso : 0.0,
                    pedidos < 0 ? -1.0 : double(pedidos) / repeticoes,
                    iguais ? "same bytes as the embedded engine" : "BYTES DIFFER FROM THE EMBEDDED ENGINE");
    }
    std::printf("goal: at 10 ms per request, at most 2x the time with none\n");
    return 0;
}
