// Times the declaration writer against writing the same bytes with a single
// plain write, for a small and for the largest declaration. Prints figures;
// passes or fails nothing.

#include "declaration/EscritorDeclaracao.h"
#include "platform/GravadorFicheiroAtomico.h"
#include "support/RelogioFixo.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

using namespace m10;

namespace {

// Amounts of every shape the writer meets: whole and fractional cents,
// negative union dues, zeros.
TotaisDeclaracao totaisDe(int n)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= n; ++i) {
        const int slot =
            totais.AdicionarFuncionario(QString::number(i), QString::number(100000000 + i)).valor();
        const qint64 base = 1000LL * 10000 + i * 7919LL;
        (void)totais.AdicionarValor(Coluna::Rendimentos, slot, Moeda::deDezMilesimas(base * 14));
        (void)totais.AdicionarValor(Coluna::Retencoes, slot, Moeda::deDezMilesimas(base * 2 + i % 3));
        (void)totais.AdicionarValor(Coluna::Contribuicoes, slot, Moeda::deDezMilesimas(base + 5));
        if (i % 4 != 0) {
            (void)totais.AdicionarValor(Coluna::Quotizacoes, slot, Moeda::deDezMilesimas(-(i % 500) * 100));
        }
    }
    return totais;
}

CamposDeclaracao campos(const QString& ficheiro)
{
    CamposDeclaracao c;
    c.ano = QStringLiteral("2023");
    c.ficheiro = ficheiro;
    c.nif = QStringLiteral("501234567");
    c.repFinancas = QStringLiteral("1503");
    c.nifToc = QStringLiteral("123456789");
    c.nifRepLegal = QStringLiteral("987654321");
    return c;
}

struct Tempos {
    double melhor = 0;
    double mediana = 0;
};

// Seconds, best and median of each piece of work over `repeticoes` rounds. The
// pieces take turns within a round, so a machine busy with something else
// slows them alike rather than whichever happened to run then.
std::vector<Tempos> mede(int repeticoes, const std::vector<std::function<bool()>>& trabalhos)
{
    std::vector<std::vector<double>> tempos(trabalhos.size());
    for (int i = 0; i < repeticoes; ++i) {
        for (size_t t = 0; t < trabalhos.size(); ++t) {
            const auto inicio = std::chrono::steady_clock::now();
            if (!trabalhos[t]()) {
                std::fprintf(stderr, "falhou\n");
                std::exit(1);
            }
            tempos[t].push_back(
                std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count());
        }
    }
    std::vector<Tempos> resultado;
    for (std::vector<double>& lista : tempos) {
        std::sort(lista.begin(), lista.end());
        resultado.push_back({lista.front(), lista[lista.size() / 2]});
    }
    return resultado;
}

// One unbuffered write of the whole content; with `sincroniza`, flushed to the
// disk as the saver does before renaming.
bool escreveSimples(const QString& caminho, const QByteArray& bytes, bool sincroniza)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    bool ok = ficheiro.write(bytes) == bytes.size();
#ifdef Q_OS_UNIX
    if (sincroniza) ok = ok && ::fsync(ficheiro.handle()) == 0;
#else
    Q_UNUSED(sincroniza);
#endif
    ficheiro.close();
    return ok;
}

void linha(const char* nome, int registos, Tempos t, Tempos referencia)
{
    std::printf("  %-34s melhor %8.2f ms  mediana %8.2f ms  %12.0f registos/s  razão %5.2f (melhor %5.2f)\n",
                nome, t.melhor * 1e3, t.mediana * 1e3, registos / t.mediana, t.mediana / referencia.mediana,
                t.melhor / referencia.melhor);
}

void corre(int n, int repeticoes, const QString& pasta)
{
    const TotaisDeclaracao totais = totaisDe(n);
    const CamposDeclaracao c = campos(pasta + QStringLiteral("/m10.txt"));
    const QString simples = pasta + QStringLiteral("/simples.txt");
    const m10::teste::RelogioFixo relogio(QDate(2024, 3, 7));
    GravadorFicheiroAtomico gravador({});
    const QByteArray bytes = conteudoDeclaracao(c, totais, relogio.hoje()).valor();
    const int registos = n + 9;

    const std::vector<Tempos> t =
        mede(repeticoes, {
                             [&] { return escreveSimples(simples, bytes, false); },
                             [&] { return escreveSimples(simples, bytes, true); },
                             [&] { return conteudoDeclaracao(c, totais, relogio.hoje()).ok(); },
                             [&] { return gravador.gravar(c.ficheiro, bytes).ok(); },
                             [&] { return EscreveTxt(c, totais, relogio, gravador).ok(); },
                         });
    const Tempos &semSync = t[0], &comSync = t[1], &conteudo = t[2], &gravar = t[3], &escritor = t[4];

    std::printf("N = %d (%d registos, %lld bytes), %d repetições; razão = mediana / escrita simples\n", n,
                registos, static_cast<long long>(bytes.size()), repeticoes);
    linha("escrita simples (um write)", registos, semSync, semSync);
    linha("escrita simples + fsync", registos, comSync, semSync);
    linha("ConteudoDeclaracao (só memória)", registos, conteudo, semSync);
    linha("GravadorFicheiroAtomico (só disco)", registos, gravar, semSync);
    linha("EscreveTxt completo", registos, escritor, semSync);
    std::printf("  EscreveTxt / (escrita simples + fsync): mediana %.2f, melhor %.2f\n\n",
                escritor.mediana / comSync.mediana, escritor.melhor / comSync.melhor);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    if (!pasta.isValid()) return 1;
    corre(1000, 31, pasta.path());
    corre(MaximoFuncionariosDeclaracao, 21, pasta.path());
    return 0;
}
