#pragma once

#include "cli/OpcaoComando.h"
#include "cli/Subcomando.h"
#include "declaration/Resultado.h"
#include "platform/definicoes/ModoAutenticacao.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

struct OpcoesConfigurar {
    bool ajuda = false;  // --help: nothing else was read
    QString servidor;
    QString utilizador;
    std::optional<ModoAutenticacao> autenticacao;  // nothing: as the settings file says
    bool semPalavraPasse = false;                  // --sem-palavra-passe: the stored one is cleared
};

QList<OpcaoComando> opcoesConfigurar();
Resultado<OpcoesConfigurar> lerOpcoesConfigurar(const QStringList& argumentos, const QString& vejaAjuda);

// "modelo10-cli configurar --servidor NOME [--utilizador NOME]
// [--autenticacao windows|sql]": stores the server and login in the settings
// file next to the programs, as the first start of the window does, so that
// the window opens straight onto that server. The password comes from
// MODELO10_PASSWORD, else is asked at a terminal (Enter keeps the stored
// one); without either, the stored one stays for the same server and user.
// A stored password is cleared only when asked (--sem-palavra-passe). The
// signed-in Windows user's login stores neither name nor password. Without
// --autenticacao the file's choice stays.
int comandoConfigurar(const ChamadaSubcomando& chamada);
QString ajudaConfigurar();

}  // namespace m10
