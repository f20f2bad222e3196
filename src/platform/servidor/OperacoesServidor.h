#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/motores/EsperaBd.h"

#include <QStringList>

namespace m10 {

// The databases of a server, in the server's own order. `espera` says what
// the caller does while the server answers.
Resultado<QStringList> listarBasesDados(const DefinicoesLigacao& definicoes, const EsperaBd& espera = {});

// Whether `nome`, as the server lists it, is one of SQL Server's own
// databases (master, tempdb, model, msdb): no company's payroll is ever
// there, and a login that is not an administrator may not even open model.
// The embedded engine has none.
bool baseDoSistema(const DefinicoesLigacao& definicoes, const QString& nome);

// The files that hold the server's databases where they are files on this
// machine (the embedded engine: FOLDER/NAME.db of each database it lists);
// none for a SQL Server. A declaration must never replace one of them.
QStringList ficheirosBasesDados(const DefinicoesLigacao& definicoes);

// Connects with the login and disconnects at once.
Estado verificarLogin(const DefinicoesLigacao& definicoes, const EsperaBd& espera = {});

}  // namespace m10
