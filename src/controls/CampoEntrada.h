#pragma once

#include <QWidget>

class QLineEdit;

namespace m10 {

// The input field the windows place in their `Campo` arrays: a text value,
// a maximum length, a kind (`tipo_campo` 2 hides the text: passwords), an input
// format (`formato_campo` 1 accepts digits only), and the validation event
// raised before the focus leaves it for a control that causes validation.
class CampoEntrada : public QWidget {
    Q_OBJECT
public:
    explicit CampoEntrada(int indice = 0, QWidget* parent = nullptr);

    int indice() const { return indice_; }

    QString valor() const;
    void setValor(const QString& valor);

    void setMaxlength(int comprimento);

    int tipoCampo() const { return tipoCampo_; }
    void setTipoCampo(int tipo);

    void setFormatoCampo(int formato);

    QLineEdit* editor() const { return editor_; }

signals:
    // Before the focus leaves for a control that causes validation; setting
    // `cancelar` keeps the focus here and swallows the action.
    void Validar(int indice, bool& cancelar);

private:
    int indice_;
    int tipoCampo_ = 0;
    QLineEdit* editor_;
};

}  // namespace m10
