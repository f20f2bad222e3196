#pragma once

#include "declaration/Falha.h"

#include <QList>
#include <QString>

#include <utility>

namespace m10 {

// Exit statuses of modelo10-cli.
enum CodigoSaida : int {
    SaidaEscrito = 0,        // the declaration file was written
    SaidaNenhumaValida = 1,  // no chosen database is a payroll database of this system: nothing written
    SaidaUtilizacao = 2,     // wrong command or values
    SaidaFalha = 3,          // connecting, reading or writing failed
    SaidaProblemas = 4,      // verificar: the file has problems
};

// What status 2 means wherever a command's values are read alike.
inline const QString TextoComandoInvalido = QStringLiteral("comando ou valores inválidos");

// A command's help's list of its exit statuses: each code with what it
// means for that command (a text of several lines goes on under its first).
QString ajudaEstadosSaida(const QList<std::pair<CodigoSaida, QString>>& estados);

// The exit status a failure ends the command with: a usage mistake is the
// user's to mend (2); anything else failed on the way (3).
int codigoSaida(const Falha& falha);

}  // namespace m10
