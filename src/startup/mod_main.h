#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/servidor/DescobertaServidores.h"

#include <QString>

#include <functional>
#include <optional>

namespace m10 {

class frmImportacao;

// Asks the user for server and login, proposing `propostas`; nothing when the
// user left without a successful check.
using PerguntaLigacao = std::function<std::optional<DefinicoesLigacao>(const DefinicoesLigacao& propostas)>;

// The server and login stored in the settings file at `caminho`. The user is
// asked while no server name is stored, when the stored password cannot be
// opened here (after saying why; the stored server and login proposed), or
// always with `configurar` (the stored ones proposed as far as they read; a
// value written by hand that does not read is mended on the way, see
// corrigirValoresAMao); what the user confirms is stored and used.
// Nothing (and nothing stored) when the user left the question. A failure
// carries the whole text to show.
Resultado<std::optional<DefinicoesLigacao>> LerConfiguracao(const QString& caminho,
                                                            const PerguntaLigacao& perguntar,
                                                            bool configurar = false);

// The server and login dialog as start-up uses it.
std::optional<DefinicoesLigacao> perguntarNoDialogo(const OpcoesDescoberta& descoberta,
                                                    const DefinicoesLigacao& propostas);

struct OpcoesArranque {
    QString pastaPrograma;  // where the settings file is
    // Where the server dialog looks for servers; when not given, what the
    // settings file says (this machine only, unless the user enabled more).
    std::optional<OpcoesDescoberta> descoberta;
    // Asks for server and login, proposing the stored ones; the dialog when not given.
    std::function<std::optional<DefinicoesLigacao>(const OpcoesDescoberta&,
                                                   const DefinicoesLigacao& propostas)>
        perguntar;
    // Asks again even though a server is stored ("--configurar").
    bool configurar = false;
    // Runs the shown main window until the program ends and gives the exit
    // status; the application's event loop when not given.
    std::function<int(frmImportacao&)> executar;
};

// The program from its start to its end: settings (asking for them the first
// time), then the main window with the server's databases. The exit status:
// 0 after a normal end or when the user left the first question, non-zero
// when the settings could not be read or stored or the databases not listed.
int IniciaAplicacao(const OpcoesArranque& opcoes);

}  // namespace m10
