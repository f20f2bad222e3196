#pragma once

#include "declaration/CamposDeclaracao.h"
#include "declaration/Resultado.h"
#include "platform/ModoAutenticacao.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// What "modelo10-cli --ano ..." asks for, read and checked before anything
// is opened.
struct OpcoesDeclaracao {
    bool ajuda = false;       // --help: nothing else was read
    CamposDeclaracao campos;  // the year, the file (absolute) and the company values given
    QStringList bases;        // the databases, in the order given
    QString servidor;         // empty: the one in the settings file
    QString utilizador;       // empty: the one in the settings file
    std::optional<ModoAutenticacao> autenticacao;  // nothing: the settings file's choice
    std::optional<int> tempoLimite;
    bool estrito = false;
    QString resumo;  // the report's file (absolute); empty without --resumo
};

// Reads the declaration's arguments (the program's name first). A mistake is
// a failure of origin Utilizacao with the message to show; `vejaAjuda` follows
// the mistakes the parser finds, which say nothing of the option's meaning.
Resultado<OpcoesDeclaracao> lerOpcoesDeclaracao(const QStringList& argumentos, const QString& vejaAjuda);

}  // namespace m10
