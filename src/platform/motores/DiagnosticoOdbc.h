#pragma once

#include "platform/motores/ErroBaseDados.h"

#include <QList>
#include <QString>

namespace m10 {

// One diagnostic record of an ODBC call as the driver gave it: the SQLSTATE,
// the native number (the server's, or the driver's own where the server said
// nothing) and the text.
struct RegistoDiagnostico {
    QString sqlstate;
    qint64 numero = 0;
    QString texto;
};

// When the records were given: while a connection was being opened (nothing
// can have been lost yet), one that had to be encrypted throughout, or while
// an open one was used.
enum class FaseOdbc { Ligacao, LigacaoCifrada, Consulta };

// What a call's records say, as an engine failure: its kind told by the
// SQLSTATEs and native numbers (SQL Server's, and the drivers' own for what
// happens on the client), the first native number, and every text.
ErroMotor erroOdbc(const QList<RegistoDiagnostico>& registos, FaseOdbc fase);

// Whether the records of a call that succeeded "with information" are only
// warnings (SQLSTATE class 01: a server's informational messages) and not a
// failure a driver passed on that way.
bool soAvisos(const QList<RegistoDiagnostico>& registos);

}  // namespace m10
