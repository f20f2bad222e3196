#pragma once

#include <QString>
#include <QWidget>

#include <functional>

namespace m10 {

// The file dialog in which a file to write is chosen (a name that does not
// exist yet may be typed), or an existing folder. Same kind of seam as the
// message box: someone other than a person may answer it.
class DialogoFicheiro {
public:
    struct Pedido {
        QString pastaInicial;
        QString filtro;       // as QFileDialog takes it, e.g. "(*.txt)"; several joined by ";;"
        QString titulo = {};  // empty: Qt's own
        QString nome = {};    // the file name proposed in `pastaInicial`; empty: none
        // A name typed without an extension takes that of the chosen type, and
        // replacing an existing file is asked first; otherwise an existing file
        // is taken without a question.
        bool comoGuardar = false;
        // An existing folder is chosen instead of a file; the filter and
        // `comoGuardar` do not apply.
        bool pasta = false;
    };

    // Answers in place of a person: the chosen path, or the empty text for cancel.
    using Resposta = std::function<QString(QWidget* pai, const Pedido& pedido)>;

    // The chosen path (of the folder, in folder mode), or the empty text when cancelled.
    static QString abrir(QWidget* pai, const Pedido& pedido);

    // From now on `resposta` answers every dialog; an empty one gives them
    // back to a person.
    static void definirResposta(Resposta resposta);
};

}  // namespace m10
