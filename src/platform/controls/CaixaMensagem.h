#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace m10 {

// Every modal message box of the program goes through here, so tests can
// answer them without a person and see what was shown.
class CaixaMensagem {
public:
    struct Mensagem {
        QMessageBox::Icon icone = QMessageBox::NoIcon;
        QString titulo;
        QString texto;
        QMessageBox::StandardButtons botoes;
        QMessageBox::StandardButton omissao = QMessageBox::NoButton;
        // Buttons whose caption is the program's own rather than Qt's.
        QList<std::pair<QMessageBox::StandardButton, QString>> textos = {};
        // What Escape (and closing the box) answers, where Qt would find nothing.
        QMessageBox::StandardButton escape = QMessageBox::NoButton;
    };

    // Shows the box modally and returns the button pressed.
    static QMessageBox::StandardButton Mostrar(QWidget* pai, const Mensagem& mensagem);

    // For tests: from now on no box is shown; each is recorded and answered
    // with the next queued answer, or with its default button (OK when it has
    // none). Switching it (on or off) forgets the queued answers, the boxes
    // recorded, the observer and the file dialog's queued answer. While it is
    // on, the file dialog never opens either (see DialogoFicheiro).
    static void ModoTeste(bool ativo);
    static void DefinirProximaResposta(QMessageBox::StandardButton resposta);
    static QList<Mensagem> Mostradas();  // in the order shown
    static void LimparMostradas();
    // Runs while a box is "shown" in test mode (to look at focus, for example).
    static void AoMostrar(std::function<void(const Mensagem&)> observador);
};

// The file dialog in which the output file is chosen: a name that does not
// exist yet may be typed, and an existing file is taken without a question.
// Same kind of seam as the message box.
class DialogoFicheiro {
public:
    struct Pedido {
        QString pastaInicial;
        QString filtro;  // as QFileDialog takes it, e.g. "(*.txt)"; several joined by ";;"
        QString titulo = {};  // empty: Qt's own
        // A name typed without an extension takes that of the chosen type, and
        // replacing an existing file is asked first.
        bool comoGuardar = false;
    };

    // The chosen path, or the empty text when cancelled.
    static QString Abrir(QWidget* pai, const Pedido& pedido);

    // For tests: the next Abrir returns this (empty = cancelled) without a
    // dialog. In CaixaMensagem's test mode an Abrir with nothing queued
    // returns the empty text, as if cancelled.
    static void DefinirProximaResposta(const QString& caminho);
    // What the last Abrir was asked for, in test mode or not.
    static std::optional<Pedido> UltimoPedido();
};

}  // namespace m10
