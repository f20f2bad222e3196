#pragma once

#include "declaration/Resultado.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/servidor/ResolucaoInstancias.h"

#include <QHostAddress>
#include <QList>
#include <QStringList>

#include <functional>

namespace m10 {

// Where the search for SQL Servers asks, and for how long.
struct OpcoesDescoberta {
    QList<QHostAddress> anfitrioes{QHostAddress(QHostAddress::LocalHost)};
    quint16 porta = PortaSsrp;
    bool difusao = false;  // also ask the local network; only when the user enabled it
    int prazoMs = 2000;
    std::function<void()> processarEventos;  // lets the window breathe while waiting
};

// The search options the settings file asks for: section "SQL", key
// "ProcurarNaRede" = "1" also asks the local network by broadcast.
OpcoesDescoberta opcoesDescobertaDe(const FicheiroConfiguracao& configuracao);

// Servers that answer the SQL Server Resolution Protocol, as "HOST" or
// "HOST\INSTANCE", in the order they answered.
Resultado<QStringList> procurarServidores(const OpcoesDescoberta& opcoes);

}  // namespace m10
