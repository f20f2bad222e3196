// Times the declaration writer against writing the same bytes with a single
// plain write, for a small and for the largest declaration. Prints figures;
// passes or fails nothing.

#include "declaration/ficheiro/EscritorDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "support/DeclaracaoBench.h"
#include "support/MedidaTempos.h"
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

// One unbuffered write of the whole content; with `sincroniza`, flushed to the
// disk as the saver does before renaming.
bool escreverSimples(const QString& caminho, const QByteArray& bytes, bool sincroniza)
{
    QFile ficheiro(caminho);
    // Unbuffered, so the bytes go out in one call rather than through QFile's buffer. Truncate
    // makes each repetition start from an empty file.
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) return false;
    bool ok = ficheiro.write(bytes) == bytes.size();
#ifdef Q_OS_UNIX
    // The flush happens only on Unix. Elsewhere the flag is ignored and both plain variants do the
    // same work.
    if (sincroniza) ok = ok && ::fsync(ficheiro.handle()) == 0;
#else
    Q_UNUSED(sincroniza);
#endif
    ficheiro.close();
    return ok;
}

// One line of the table. Times are in ms, records per second come from the median, and ratios are
// taken to the reference's median and best.
void linha(const char* nome, int registos, Tempos t, Tempos referencia)
{
    std::printf("  %-34s melhor %8.2f ms  mediana %8.2f ms  %12.0f registos/s  razão %5.2f (melhor %5.2f)\n",
                nome, t.melhor * 1e3, t.mediana * 1e3, registos / t.mediana, t.mediana / referencia.mediana,
                t.melhor / referencia.melhor);
}

void corre(int n, int repeticoes, const QString& pasta)
{
    const TotaisDeclaracao totais =
        totaisBench(n, 1000, [](int i) { return QString::number(100000000 + i); });
    const CamposDeclaracao c = camposBench(pasta + QStringLiteral("/m10.txt"));
    const QString simples = pasta + QStringLiteral("/simples.txt");
    // A fixed date, so every content built in this run is the same bytes.
    const m10::teste::RelogioFixo relogio(QDate(2024, 3, 7));
    GravadorFicheiroAtomico gravador({});
    // Built once outside the timing, so the plain writes and the saver all write exactly these
    // bytes.
    const QByteArray bytes = conteudoDeclaracao(c, totais, relogio.hoje()).valor();
    const int registos = n + 9;

    // Each function is repeated `repeticoes` times. The results come back in this order, which the
    // unpacking below depends on.
    const std::vector<Tempos> t =
        mede(repeticoes, {
                             [&] { return escreverSimples(simples, bytes, false); },
                             [&] { return escreverSimples(simples, bytes, true); },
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
    // The full writer compared with the plain write plus fsync, the closest plain equivalent of
    // building and saving.
    std::printf("  EscreveTxt / (escrita simples + fsync): mediana %.2f, melhor %.2f\n\n",
                escritor.mediana / comSync.mediana, escritor.melhor / comSync.melhor);
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    if (!pasta.isValid()) return 1;
    // A small declaration with more rounds, then the largest one with fewer.
    corre(1000, 31, pasta.path());
    corre(MaximoFuncionariosDeclaracao, 21, pasta.path());
    return 0;
}
