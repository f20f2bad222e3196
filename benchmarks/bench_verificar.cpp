// Times the file check (modelo10-cli verificar, through the very function it
// calls) against the writer, on the same declaration of the largest size.
// Prints figures; passes or fails nothing.

#include "declaration/ficheiro/EscritorDeclaracao.h"
#include "declaration/verificacao/NifValido.h"
#include "declaration/verificacao/VerificacaoDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/ficheiros/VerificarFicheiro.h"
#include "support/DeclaracaoBench.h"
#include "support/MedidaTempos.h"
#include "support/RelogioFixo.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

using namespace m10;

namespace {

// The i-th tax number. Valid, as in a declaration ready to send; otherwise
// each fails its check and each line of the check carries a warning.
QString nifBench(int i, bool valido)
{
    // Eight digits from 10000000 + 7i, which stay eight digits for i up to 12857142, then the
    // control digit from digitoControloNif. The invalid form uses that digit plus 1 mod 10, which
    // never equals it.
    QString nif = QString::number(10000000 + i * 7);
    const int controlo = *digitoControloNif(nif);
    return nif + QString::number(valido ? controlo : (controlo + 1) % 10);
}

void linha(const char* nome, int registos, Tempos t, Tempos referencia)
{
    // The rate is records over the median. The ratio is this median over the reference's, so
    // EscreveTxt against itself prints 1.00.
    std::printf("  %-40s melhor %8.2f ms  mediana %8.2f ms  %12.0f registos/s  razão %5.2f\n", nome,
                t.melhor * 1e3, t.mediana * 1e3, registos / t.mediana, t.mediana / referencia.mediana);
}

void corre(int n, bool nifsValidos, int repeticoes, const QString& pasta)
{
    const TotaisDeclaracao totais =
        totaisBench(n, 100, [nifsValidos](int i) { return nifBench(i, nifsValidos); });
    const CamposDeclaracao c = camposBench(pasta + QStringLiteral("/m10.txt"));
    const m10::teste::RelogioFixo relogio(QDate(2024, 3, 7));
    GravadorFicheiroAtomico gravador({});
    // The bytes are written once before timing, so the check and the file check have something to
    // read.
    const QByteArray bytes = conteudoDeclaracao(c, totais, relogio.hoje()).valor();
    // If this write fails, the size is skipped with nothing printed.
    if (!gravador.gravar(c.ficheiro, bytes)) return;
    const int registos = n + 9;
    // Invalid tax numbers give one warning per employee and valid ones give none. The check jobs
    // compare with this count, so a wrong count ends the program through mede.
    const qsizetype avisos = nifsValidos ? 0 : n;

    // Four jobs take turns in each round: content in memory, the full writer to disk, the check in
    // memory, and reading and checking the file.
    const std::vector<Tempos> t =
        mede(repeticoes, {
                             [&] { return conteudoDeclaracao(c, totais, relogio.hoje()).ok(); },
                             [&] { return EscreveTxt(c, totais, relogio, gravador).ok(); },
                             [&] { return verificarDeclaracao(bytes, false).avisos == avisos; },
                             [&] {
                                 const Resultado<VerificacaoDeclaracao> v =
                                     verificarFicheiro(c.ficheiro, false, [](const ProblemaDeclaracao&) {});
                                 return v && v->erros == 0 && v->avisos == avisos;
                             },
                         });
    const Tempos &conteudo = t[0], &escritor = t[1], &verificacao = t[2], &verificar = t[3];

    std::printf("N = %d (%d registos, %lld bytes), NIF %s, %d repetições; razão = mediana / EscreveTxt\n", n,
                registos, static_cast<long long>(bytes.size()),
                nifsValidos ? "todos válidos" : "todos inválidos", repeticoes);
    linha("ConteudoDeclaracao (só memória)", registos, conteudo, escritor);
    linha("EscreveTxt completo (com o disco)", registos, escritor, escritor);
    linha("VerificarDeclaracao (só memória)", registos, verificacao, escritor);
    linha("verificar: ler o ficheiro e verificar", registos, verificar, escritor);
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir pasta;
    if (!pasta.isValid()) return 1;
    // The same size runs twice, with valid and then invalid tax numbers. With 21 repetitions the
    // median is the 11th time.
    corre(MaximoFuncionariosDeclaracao, true, 21, pasta.path());
    corre(MaximoFuncionariosDeclaracao, false, 21, pasta.path());
    return 0;
}
