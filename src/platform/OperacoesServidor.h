#pragma once

#include "declaration/Resultado.h"
#include "platform/ConstrutorLigacao.h"
#include "platform/EsperaBd.h"
#include "platform/FicheiroConfiguracao.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>

#include <functional>

namespace m10 {

// The databases of a server, in the server's own order. `espera` says what
// the caller does while the server answers.
Resultado<QStringList> ListarBasesDados(const DefinicoesLigacao& definicoes, const EsperaBd& espera = {});

// The files that hold the server's databases where they are files on this
// machine (the embedded engine: FOLDER/NAME.db of each database it lists);
// none for a SQL Server. A declaration must never replace one of them.
QStringList FicheirosBasesDados(const DefinicoesLigacao& definicoes);

// Connects with the login and disconnects at once.
Estado VerificarLogin(const DefinicoesLigacao& definicoes, const EsperaBd& espera = {});

struct OpcoesDescoberta {
    QList<QHostAddress> anfitrioes{QHostAddress(QHostAddress::LocalHost)};
    quint16 porta = 1434;
    bool difusao = false;  // also ask the local network; only when the user enabled it
    int prazoMs = 2000;
    std::function<void()> processarEventos;  // lets the window breathe while waiting
};

// The search options the settings file asks for: section "SQL", key
// "ProcurarNaRede" = "1" also asks the local network by broadcast.
OpcoesDescoberta OpcoesDescobertaDe(const FicheiroConfiguracao& configuracao);

// Servers that answer the SQL Server Resolution Protocol, as "HOST" or
// "HOST\INSTANCE", in the order they answered.
Resultado<QStringList> ProcurarServidores(const OpcoesDescoberta& opcoes);

}  // namespace m10
