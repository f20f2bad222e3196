// The declaration run started by "&Confirmar".

#include "platform/GravadorFicheiroAtomico.h"
#include "platform/LigadorServidor.h"
#include "platform/OperacoesServidor.h"
#include "windows/CursorOcupado.h"
#include "windows/frmImportacao.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QListWidget>
#include <QProgressDialog>

namespace m10 {

namespace {

constexpr int PassosPorBase = 1000;

// Shown when a run lasts; modal, so that nothing else reaches the window
// while it runs. "Cancelar" (or Escape, or closing it) asks the run to stop:
// between queries, or by cancelling the one under way.
class JanelaProgresso final : public QProgressDialog {
public:
    JanelaProgresso(QWidget* pai, std::chrono::milliseconds espera, int totalBases)
        : QProgressDialog(pai, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
    {
        setWindowTitle(QStringLiteral("Modelo 10"));
        setWindowModality(Qt::ApplicationModal);
        setCancelButtonText(QStringLiteral("Cancelar"));
        setAutoClose(false);
        setAutoReset(false);
        setMinimumDuration(static_cast<int>(espera.count()));
        setRange(0, std::max(1, totalBases) * PassosPorBase);
        setValue(0);
    }

    void Mostrar(const Progresso& p)
    {
        QString texto = (p.ligada ? QStringLiteral("A ler a base de dados %1 (%2 de %3)")
                                  : QStringLiteral("A ligar à base de dados %1 (%2 de %3)…"))
                            .arg(p.nomeBase)
                            .arg(p.base)
                            .arg(p.totalBases);
        int passo = 0;
        if (p.totalFuncionarios > 0) {
            texto += QStringLiteral("\nFuncionário %1 de %2").arg(p.funcionario).arg(p.totalFuncionarios);
            passo = static_cast<int>(qint64{p.funcionario} * (PassosPorBase - 1) / p.totalFuncionarios);
        }
        setLabelText(texto);
        // Never back to the minimum, which would restart the wait before showing.
        setValue(std::max(1, (p.base - 1) * PassosPorBase + passo));
    }

    // While a query runs: the window keeps painting, and the user reaches
    // only this window, once it shows.
    void Respirar()
    {
        QCoreApplication::processEvents(isVisible() ? QEventLoop::AllEvents
                                                    : QEventLoop::ExcludeUserInputEvents);
    }

protected:
    void reject() override { cancel(); }
    void closeEvent(QCloseEvent* evento) override
    {
        evento->ignore();
        cancel();
    }
};

}  // namespace

CamposDeclaracao frmImportacao::camposDeclaracao() const
{
    CamposDeclaracao campos;
    campos.ano = Campo[0]->valor();
    campos.ficheiro = Campo[1]->valor();
    campos.nif = Campo[2]->valor();
    campos.repFinancas = Campo[3]->valor();
    campos.nifToc = Campo[4]->valor();
    campos.nifRepLegal = Campo[5]->valor();
    return campos;
}

void frmImportacao::btConf_Click()
{
    bool ok = true;
    ValidaCampos(ok);
    if (!ok) return;

    QStringList escolhidas;
    for (int i = 0; i < Lista->count(); ++i) {
        if (Lista->item(i)->isSelected()) escolhidas.append(Lista->item(i)->text().trimmed());
    }

    ResultadoDeclaracao resultado;
    const CamposDeclaracao campos = camposDeclaracao();
    {
        CursorOcupado ocupado;
        JanelaProgresso progresso(this, esperaProgresso_, static_cast<int>(escolhidas.size()));
        EsperaBd espera;
        espera.processarEventos = [&progresso] { progresso.Respirar(); };
        espera.cancelado = [&progresso] { return progresso.wasCanceled(); };
        LigadorServidor ligador(definicoes_, espera);
        GravadorFicheiroAtomico gravador(FicheirosBasesDados(definicoes_));
        ExecucaoDeclaracao execucao(ligador, gravador, relogio_);
        resultado = execucao.Executar(campos, escolhidas, totais_,
                                      [&progresso](const Progresso& p) { progresso.Mostrar(p); });
    }
    MostrarConclusao(resultado, campos);
    if (resultado.desfecho == ResultadoDeclaracao::Desfecho::NadaEscolhido) Lista->setFocus();

    // Only a written file clears the window for the next declaration. After
    // a failure, or when nothing could be declared, the clerk keeps what was
    // typed and chosen, to mend it and confirm again.
    if (resultado.desfecho == ResultadoDeclaracao::Desfecho::Escrito) {
        LimparForm();
        Campo[0]->setFocus();
    }
}

}  // namespace m10
