#pragma once

#include "declaration/CamposDeclaracao.h"
#include "declaration/Falha.h"
#include "declaration/Relogio.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <optional>

namespace m10 {

// Exit statuses of modelo10-cli.
enum CodigoSaida : int {
    SaidaEscrito = 0,        // the declaration file was written
    SaidaNenhumaValida = 1,  // no chosen database is a payroll database of this system: nothing written
    SaidaUtilizacao = 2,     // wrong command or values
    SaidaFalha = 3,          // connecting, reading or writing failed
    SaidaProblemas = 4,      // verificar: the file has problems
};

// The exit status a failure ends the command with: a usage mistake is the
// user's to mend (2); anything else failed on the way (3).
int estadoSaida(const Falha& falha);

// What the command line takes from the process, so tests can give their own.
struct AmbienteCli {
    QString pastaPrograma;                    // where the settings file lives
    std::optional<QString> passwordAmbiente;  // MODELO10_PASSWORD, when set
    const Relogio* relogio = nullptr;         // today's date; the system clock when null
};

AmbienteCli ambienteDoProcesso();

// Runs modelo10-cli with its whole argument list (the program's name first):
// messages go to `erros`, the summary to `saida`. Returns the exit status.
int executarLinhaComandos(const QStringList& argumentos, QTextStream& saida, QTextStream& erros,
                          const AmbienteCli& ambiente);

}  // namespace m10
