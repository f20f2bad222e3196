#pragma once

#include "controls/CaixaMensagem.h"
#include "controls/DialogoFicheiro.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace m10::teste {

// Answers the program's message boxes and file dialogs in place of a person,
// so that a test never blocks, and keeps what was shown. Once active, a box
// is answered with the next queued answer, or with its default button; a
// file dialog with the next queued file, a folder chooser with the next
// queued folder, or either is cancelled: a program that asks for the wrong
// kind gets nothing.
class RespostasTeste {
public:
    // Switching on or off forgets the queued answers, the boxes shown and the
    // observer; off gives the boxes and dialogs back to a person.
    static void ativar();
    static void desativar();

    static void definirProximaResposta(QMessageBox::StandardButton resposta);
    static QList<CaixaMensagem::Mensagem> mostradas();  // in the order shown
    static void limparMostradas();
    // Runs while a box is "shown" (to look at focus, for example).
    static void aoMostrar(std::function<void(const CaixaMensagem::Mensagem&)> observador);

    // The next file dialog returns this (empty = cancelled).
    static void definirProximoFicheiro(const QString& caminho);
    // The next folder chooser returns this (empty = cancelled).
    static void definirProximaPasta(const QString& caminho);
    // What the last file dialog or folder chooser was asked for.
    static std::optional<DialogoFicheiro::Pedido> ultimoPedido();
};

}  // namespace m10::teste
