#pragma once

#include "controls/CampoEntrada.h"
#include "platform/servidor/DescobertaServidores.h"
#include "platform/servidor/OperacoesServidor.h"

#include <QDialog>

#include <array>
#include <functional>

class QComboBox;
class QLabel;
class QPushButton;

namespace m10 {

// The small modal dialog that asks for the server and its login when none is
// stored. It offers the servers found on the network, asks how to log in (a
// Windows or a SQL Server login, as SQL Server's own tools do) and lets the
// user go on only after a connection with these values has succeeded (or
// leave). On Windows a Windows login is the signed-in user's: the user and
// password fields are then disabled and show who logs in.
class frmSQL : public QDialog {
    Q_OBJECT
public:
    using Procura = std::function<Resultado<QStringList>(const OpcoesDescoberta&)>;

    // `descoberta` says where to look for servers; its `processarEventos` is
    // the dialog's own.
    explicit frmSQL(OpcoesDescoberta descoberta = {}, QWidget* parent = nullptr);

    // Empties the dialog, shows it modally with `propostas` (server and user)
    // in its fields, and fills the server list when the search answers;
    // returns once it is hidden.
    void Mostra(const DefinicoesLigacao& propostas = {});

    void Limpaform();
    void CarregaServidores();
    // Connects with the three values and disconnects; shows the failure itself.
    bool VerificarPassword();

    // 1 once the login check succeeded; stays 0 when the dialog was left
    // with "&Sair", Escape or through its frame.
    int Saida = 0;

    QComboBox* cbServidores;
    QComboBox* cbAutenticacao;             // "Autenticação do Windows", "Autenticação do SQL Server"
    std::array<CampoEntrada*, 2> Campo{};  // 0 user name, 1 password
    QPushButton* btConf;
    QPushButton* btSair;
    std::array<QLabel*, 3> Titulo{};  // "Servidor", "Username", "Password"
    QLabel* TituloAutenticacao;       // "Autenticação"

    // What the dialog holds now: the server combo's text, the login chosen,
    // user and password (none for the signed-in Windows user); what it does
    // not ask for (the encryption, the time limit) as proposed.
    DefinicoesLigacao definicoes() const;
    ModoAutenticacao autenticacao() const;

    // For tests: replaces the network search.
    void definirProcura(Procura procura) { procura_ = std::move(procura); }

    // For tests: runs once the modal dialog is on the screen, inside its event
    // loop, in place of a person. Should the dialog still be open afterwards,
    // it is closed as through its frame, so a test never blocks. An empty
    // function removes the hook.
    static void aoMostrar(std::function<void(frmSQL&)> accao);

private:
    void propor(const DefinicoesLigacao& propostas);
    void escolherAutenticacao(ModoAutenticacao modo);
    void cbAutenticacao_Change();
    void btConf_Click();
    void btSair_Click();
    void centrar();

    OpcoesDescoberta descoberta_;
    Procura procura_;
    DefinicoesLigacao propostas_;
    // What was typed in the user and password fields while they show the
    // signed-in Windows user instead, to give it back.
    QString utilizadorEscrito_;
    QString passwordEscrita_;
    bool camposDaSessao_ = false;
};

}  // namespace m10
