#pragma once

#include "controls/CampoEntrada.h"
#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "declaration/execucao/Relogio.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "gui/ControlosImportacao.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/motores/EsperaBd.h"

#include <QStringList>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <optional>

class QFrame;
class QItemSelection;
class QLabel;
class QListWidget;
class QPushButton;

namespace m10 {

// Ends every start-up failure that leaves the clerk without a window.
inline const QString TextoComoEscolherOutroServidor =
    QStringLiteral("Para escolher outro servidor, inicie o programa com --configurar.");

// The main window: the year, the output file, the company databases of the
// configured server and the company's four fiscal identifiers, and the
// button that writes the declaration; beside it, the one that declares each
// company into a file of its own. Every message goes through Avisa.
class frmImportacao : public QWidget, public ControlosImportacao {
    Q_OBJECT
public:
    explicit frmImportacao(DefinicoesLigacao definicoes, const Relogio& relogio, QWidget* parent = nullptr);
    ~frmImportacao() override;

    // The load handling: clears the window and lists the server's databases.
    // False when the list could not be had: the message has been shown and
    // the program must end. `espera` says what happens while the server answers.
    bool carregar(const EsperaBd& espera = {});

    // What "&Sair" does once the field being left has accepted: ends the
    // program (QCoreApplication::exit) unless replaced.
    void definirTerminar(std::function<void()> terminar);

    // How long a run goes before its progress window appears.
    void definirEsperaProgresso(std::chrono::milliseconds espera) { esperaProgresso_ = espera; }

    // A modal box titled "Informação". Kinds: 1 a required field named by
    // `NomeCampo` (warning), 2 the text (information, OK), 3 the text with OK and
    // Cancel (Cancel by default), 4 the text with Yes and No; any other shows
    // nothing. Returns the button pressed as 1 OK, 2 Cancel, 6 Yes, 7 No, and
    // 0 for kinds 1 and 2 and when nothing is shown.
    int Avisa(const QString& NomeCampo, const QString& Aviso, int Tipo);

    void LimparForm();
    void LimpaParametros();
    // Fills the list; false (after the message) when the server cannot list.
    bool ListaBD(const EsperaBd& espera = {});
    // The file field and the four parameter fields must hold some text; each
    // missing one is named in turn and takes the focus. Only ever sets `ok`
    // to false.
    void ValidaCampos(bool& ok);
    // The year must be one a declaration can be for.
    void AoValidarCampo(int indice, bool& cancelar);
    // The path chosen in the file dialog, or the empty text when cancelled;
    // `Tmp` receives the name without its folder.
    QString EscolheFicheiro(QString& Tmp, const QString& RecPercurso);

    // The figures of the last run (kept until the next one starts).
    const TotaisDeclaracao& totais() const { return totais_; }

private:
    // What each control does.
    void ligarControlos();

    void Lista_SelecaoMudou(const QItemSelection& escolhidas, const QItemSelection& largadas);
    void escolhidaNaLista(int posicao);
    void btConf_Click();
    void btCancelar_Click();
    void btSair_Click();
    void btLote_Click();
    void btFx_Click(int indice);

    // The year field's text read as a year, if it is one.
    std::optional<Ano> anoEscolhido() const;
    // The year, or (after saying so, the focus back on the year) nothing;
    // `semAno`, when given, is what an empty year is told.
    std::optional<Ano> anoParaExecutar(const QString& semAno = {});
    // The names of the databases chosen in the list, in list order.
    QStringList basesEscolhidas() const;
    CamposDeclaracao camposDeclaracao(Ano ano) const;
    void mostrarFalhaAbertura(const QString& nome, const Falha& falha);
    // The run's final message (DeclaracaoGravada after a written file).
    void mostrarConclusao(const ResultadoDeclaracao& resultado, const CamposDeclaracao& campos);

    DefinicoesLigacao definicoes_;
    const Relogio& relogio_;
    TotaisDeclaracao totais_;
    std::function<void()> terminar_;
    std::chrono::milliseconds esperaProgresso_{500};
    QString pastaLote_;  // the last batch's folder, proposed for the next one
    // Changes of the list made by the program are not the user's choices.
    bool aMudarLista_ = false;
};

}  // namespace m10
