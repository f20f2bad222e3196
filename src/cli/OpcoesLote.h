#pragma once

#include "declaration/Ano.h"
#include "declaration/ExecucaoLote.h"
#include "declaration/Resultado.h"
#include "platform/ModoAutenticacao.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// What "modelo10-cli lote ..." asks for, read and checked before anything
// is opened.
struct OpcoesLote {
    bool ajuda = false;  // --help: nothing else was read
    Ano ano;
    QString pasta;      // absolute
    QStringList bases;  // in the order given; empty: every database the server lists
    // Left out of what the server lists, each named exactly as it lists it.
    QStringList excluidas;
    QString servidor;  // empty: the one in the settings file
    QString utilizador;
    std::optional<ModoAutenticacao> autenticacao;  // nothing: the settings file's choice
    std::optional<int> tempoLimite;
    int ligacoes = LigacoesLoteOmissao;
    bool estrito = false;
    QString resumo;  // the report's file (absolute); empty without --resumo
};

// Reads the batch's arguments (the program's name first) as the declaration
// reads its own: a mistake is a failure of origin Utilizacao with the message
// to show, followed by `vejaAjuda` where the parser found it.
Resultado<OpcoesLote> lerOpcoesLote(const QStringList& argumentos, const QString& vejaAjuda);

}  // namespace m10
