#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/GravadorFicheiro.h"
#include "declaration/execucao/LigadorBd.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "declaration/verificacao/AvisosNif.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace m10 {

// Ends the message of a run that leaves the disk as it was.
inline const QString TextoNadaGravado = QStringLiteral("Nenhum ficheiro foi gravado.");

struct Progresso {
    int base = 0;  // 1-based position of the database being read
    int totalBases = 0;
    QString nomeBase;
    int funcionario = 0;        // employees read so far in this database
    int totalFuncionarios = 0;  // employees listed in this database (0 while unknown)
    bool ligada = false;        // the connection is open (before: the server is being reached)
};
using ReceptorProgresso = std::function<void(const Progresso&)>;

struct ResultadoDeclaracao {
    enum class Desfecho {
        NadaEscolhido,  // no database was chosen: nothing was done
        Concluida,      // the declaration was made: saved, or kept back by a saver that judges the run whole
        NenhumaValida,  // no chosen database passed the check: no file written
        Falhou,         // connecting, reading or writing failed: no file written
        FicheiroRecusado,   // the file cannot take a declaration: nothing read, nothing written
        ParametrosEmFalta,  // company parameters neither given nor in the company record
    };
    Desfecho desfecho = Desfecho::NadaEscolhido;
    CamposDeclaracao campos;  // the values the file carries (given, or proposed)
    QString parametrosDe;     // the database whose company record filled empty parameters
    QStringList declaradas;   // with Concluida: the databases the file covers
    QStringList ignoradas;    // databases that are not payroll databases of this system
    int funcionarios = 0;     // with Concluida: employees the file declares
    QString baseFalhada;      // with Falhou: where it stopped (empty: in saving, after every one was read)
    Falha falha;              // with Falhou and FicheiroRecusado: what failed
    AvisosNif avisos;         // with Concluida: what the tax administration would reject or question

    // The message for the user, in Portuguese.
    QString mensagem() const;
    // The sentence of that message naming the databases skipped as not ours.
    static QString textoIgnoradas(const QStringList& ignoradas);
};

// The declaration run shared by the window and the command line: reserves
// the file (refusing one that is not a declaration, or that another run is
// writing), resets the totals once, then per chosen database connects,
// checks, totals, lays the file out and closes. Totals continue across
// databases. The file is saved once, when every chosen database was read:
// when any fails (one that is not ours is skipped, not failed), nothing is
// saved and the old file stays. The file stays reserved until the run ends.
class ExecucaoDeclaracao {
public:
    ExecucaoDeclaracao(LigadorBd& ligador, GravadorFicheiro& gravador, const Relogio& relogio);

    // Empty company parameters are filled from the company record of the
    // first database that passes the check, as choosing it in the window
    // would; never from a database that is skipped.
    void proporParametrosEmFalta() { proporParametros_ = true; }

    // Databases whose connections, as the LigadorBd hands them, were checked
    // (VerificaBD) on that same connection: the run does not ask again.
    void jaVerificadas(QStringList nomes) { verificadas_ = std::move(nomes); }

    ResultadoDeclaracao executar(const CamposDeclaracao& campos, const QStringList& escolhidas,
                                 TotaisDeclaracao& totais, const ReceptorProgresso& progresso = {});

private:
    LigadorBd& ligador_;
    GravadorFicheiro& gravador_;
    const Relogio& relogio_;
    bool proporParametros_ = false;
    QStringList verificadas_;
};

}  // namespace m10
