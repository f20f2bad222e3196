#pragma once

#include <QMessageBox>
#include <QString>
#include <QWidget>

#include <functional>
#include <utility>

namespace m10 {

// Every modal message box of the program goes through here, so that someone
// other than a person can answer them: a console for a program that shows
// nothing, a test.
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

    // Answers a box in place of a person, returning the button "pressed".
    using Resposta = std::function<QMessageBox::StandardButton(QWidget* pai, const Mensagem& mensagem)>;

    // Shows the box modally and returns the button pressed; with an answerer
    // set, asks it instead and shows nothing.
    static QMessageBox::StandardButton mostrar(QWidget* pai, const Mensagem& mensagem);

    // From now on `resposta` answers every box; an empty one gives them back
    // to a person.
    static void definirResposta(Resposta resposta);

    // What Enter would press: the default button, else OK when the box has
    // it (or no buttons at all), else its first button.
    static QMessageBox::StandardButton botaoPorOmissao(const Mensagem& mensagem);
};

}  // namespace m10
