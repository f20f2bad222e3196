// Times the file check (modelo10-cli verificar) against the writer, on the
// same declaration of the largest size. Prints figures; passes or fails nothing.

#include "declaration/EscritorDeclaracao.h"
#include "declaration/NifValido.h"
#include "declaration/VerificacaoDeclaracao.h"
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

using namespace m10;

namespace {

// Amounts of every shape (whole and fractional cents, negative union dues,
// zeros). With `nifsValidos`, every tax number passes its check, as in a
// declaration ready to send; without, every one fails and each line of the
// check carries a warning.
TotaisDeclaracao totaisDe(int n, bool nifsValidos)
{
    TotaisDeclaracao totais;
    totais.Reset();
    for (int i = 1; i <= n; ++i) {
        QString nif = QString::number(10000000 + i * 7);
        const int controlo = *digitoControloNif(nif);
        nif += QString::number(nifsValidos ? controlo : (controlo + 1) % 10);
        const int slot = totais.AdicionarFuncionario(QString::number(i), nif).valor();
        const qint64 base = 100LL * 10000 + i * 7919LL;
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
    c.nif = QStringLiteral("509999999");
    c.repFinancas = QStringLiteral("1503");
    c.nifToc = QStringLiteral("123456789");
    c.nifRepLegal = QStringLiteral("600000001");
    return c;
}

struct Tempos {
    double melhor = 0;
    double mediana = 0;
};

// Best and median of each piece of work; the pieces take turns within a
// round, so a machine busy with something else slows them alike.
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

// What the command does once the file is named: read it whole, check it.
bool verificaFicheiro(const QString& caminho, qsizetype avisosEsperados)
{
    QFile ficheiro(caminho);
    if (!ficheiro.open(QIODevice::ReadOnly)) return false;
    const VerificacaoDeclaracao v = verificarDeclaracao(ficheiro.readAll(), false);
    return v.quantosProblemas() == 0 && v.quantosAvisos() == avisosEsperados;
}

void linha(const char* nome, int registos, Tempos t, Tempos referencia)
{
    std::printf("  %-40s melhor %8.2f ms  mediana %8.2f ms  %12.0f registos/s  razão %5.2f\n", nome,
                t.melhor * 1e3, t.mediana * 1e3, registos / t.mediana, t.mediana / referencia.mediana);
}

void corre(int n, bool nifsValidos, int repeticoes, const QString& pasta)
{
    const TotaisDeclaracao totais = totaisDe(n, nifsValidos);
    const CamposDeclaracao c = campos(pasta + QStringLiteral("/m10.txt"));
    const m10::teste::RelogioFixo relogio(QDate(2024, 3, 7));
    GravadorFicheiroAtomico gravador({});
    const QByteArray bytes = conteudoDeclaracao(c, totais, relogio.hoje()).valor();
    if (!gravador.gravar(c.ficheiro, bytes)) return;
    const int registos = n + 9;
    const qsizetype avisos = nifsValidos ? 0 : n;

    const std::vector<Tempos> t =
        mede(repeticoes, {
                             [&] { return conteudoDeclaracao(c, totais, relogio.hoje()).ok(); },
                             [&] { return EscreveTxt(c, totais, relogio, gravador).ok(); },
                             [&] { return verificarDeclaracao(bytes, false).quantosAvisos() == avisos; },
                             [&] { return verificaFicheiro(c.ficheiro, avisos); },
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
    corre(MaximoFuncionariosDeclaracao, true, 21, pasta.path());
    corre(MaximoFuncionariosDeclaracao, false, 21, pasta.path());
    return 0;
}
