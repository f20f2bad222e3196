#pragma once

#include "declaration/Ano.h"
#include "declaration/execucao/GravadorFicheiro.h"
#include "declaration/execucao/LigadorBd.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/lote/ResultadoLote.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace m10 {

// How many databases a batch reads at the same time, unless asked otherwise,
// and at most: each is a connection the server must serve.
inline constexpr int LigacoesLoteOmissao = 4;
inline constexpr int LigacoesLoteMaximo = 16;
// How many connections the check of the databases leaves open for their
// companies' declarations, at most: an office of hundreds of companies
// would otherwise hold one to each. Beyond, a database is opened and
// checked again when its company is declared.
inline constexpr int LigacoesGuardadasOmissao = 64;

// What a batch is asked to declare.
struct PedidoLote {
    QStringList bases;  // in list order, each exactly as the server lists it
    Ano ano;
    QString pasta;  // an existing folder: each company's file is PASTA/modelo10-ANO-NIF.txt
    // A tax number of a company or an employee that fails its check digit,
    // or a later year, fails its company instead of being a warning.
    bool estrito = false;
    int ligacoes = LigacoesLoteOmissao;  // companies (and, first, databases) read at the same time
    // How the clerk leaves a database out of the next batch, in the words of
    // the window or the command line, ending a sentence ("%1" its name);
    // empty where there is no way to.
    QString comoDeixarDeFora;
    int ligacoesGuardadas = LigacoesGuardadasOmissao;  // left open from the check to the declaration
};

// Where a batch is: the `posicao`-th of `total` begun, and `terminados` of
// them done. Told when one is begun and when one is done.
struct ProgressoLote {
    enum class Fase {
        Verificacao,  // each database checked and its company record read; `nome` the database
        Declaracao,   // each company declared; `nome` its tax number, `bases` its databases
    };
    Fase fase = Fase::Verificacao;
    int posicao = 0;
    int terminados = 0;
    int total = 0;
    QString nome;  // of the last one begun
    QStringList bases;
};
using ReceptorProgressoLote = std::function<void(const ProgressoLote&)>;

// The whole office in one run: every database checked and its company
// record read, the databases grouped by the company's tax number in list
// order, and each company declared into a file of its own by the same run
// as a single declaration of those databases, written only once all of
// them are read. A company that fails writes nothing and leaves its
// previous file as it was; the others go on. But while a database failed
// before its company was known, no company is declared: it could be any
// one's, whose file would then be short of it. Companies whose files are one
// file (a link between them) are refused before any is declared.
//
// Up to `ligacoes` databases, then companies, are read at once, each on a
// thread and a connection of its own; the results are the same whatever
// the number. The connection that checked a database and read its company
// record declares it, handed to the thread of its company once every
// database is checked: a connection is used by one thread at a time. The
// calling thread only waits: the progress receiver and `enquantoEspera` are
// called on it, never on a worker.
class ExecucaoLote {
public:
    // `gravador` is used from several threads, one call at a time; `relogio`
    // is asked once, on the calling thread, and every file of the batch is
    // dated that day.
    ExecucaoLote(FabricaLigador fabrica, GravadorFicheiro& gravador, const Relogio& relogio);

    void aoProgredir(ReceptorProgressoLote receptor) { progresso_ = std::move(receptor); }
    // Called on the calling thread every few tens of milliseconds while it waits.
    void enquantoEspera(std::function<void()> funcao) { enquantoEspera_ = std::move(funcao); }

    // `cancelado` is asked from every thread, and may turn true at any
    // time: no company is begun after it does, the queries under way stop,
    // and what was written stays written.
    ResultadoLote executar(const PedidoLote& pedido, const std::function<bool()>& cancelado = {});

    // The file of a company's declaration: only a tax number of nine digits
    // makes one, and nothing else of the database goes into the path.
    static QString ficheiroEmpresa(const QString& pasta, Ano ano, const QString& nif);

private:
    FabricaLigador fabrica_;
    GravadorFicheiro& gravador_;
    const Relogio& relogio_;
    ReceptorProgressoLote progresso_;
    std::function<void()> enquantoEspera_;
};

}  // namespace m10
