/*
 * Wraps one QLineEdit in a widget without margins. Its validator enforces the length and
 * digits-only rules that setMaxlength and setFormatoCampo change later. The setters reach the
 * validator made in the constructor by casting the editor's validator back, so that validator must
 * stay installed.
 */
#include "controls/CampoEntrada.h"

#include "controls/FonteControlos.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPalette>
#include <QValidator>

namespace m10 {

namespace {

// The length used when none is given, or when the given one is zero or less.
constexpr int SemLimite = 32767;

// Limits what the user types or pastes: the length and, for format 1, the
// characters. Text set by the program is never cut, so a long path chosen in
// the file dialog reaches the run whole.
class ValidadorCampo final : public QValidator {
public:
    using QValidator::QValidator;

    int comprimento = SemLimite;
    bool soDigitos = false;

    State validate(QString& texto, int& /*posicao*/) const override
    {
        // Invalid, not Intermediate: an edit that makes the text too long or adds a non-digit is
        // rejected whole.
        if (texto.size() > comprimento) return Invalid;
        if (soDigitos) {
            for (const QChar c : texto) {
                if (c < u'0' || c > u'9') return Invalid;
            }
        }
        return Acceptable;
    }
};

ValidadorCampo* validadorDe(QLineEdit* editor)
{
    return static_cast<ValidadorCampo*>(const_cast<QValidator*>(editor->validator()));
}

}  // namespace

CampoEntrada::CampoEntrada(int indice, QWidget* parent)
    : QWidget(parent), indice_(indice), editor_(new QLineEdit(this))
{
    auto* disposicao = new QHBoxLayout(this);
    disposicao->setContentsMargins(0, 0, 0, 0);
    disposicao->addWidget(editor_);

    editor_->setValidator(new ValidadorCampo(editor_));
    editor_->setFont(fonteControlos());
    QPalette paleta = editor_->palette();
    for (const auto grupo : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        // The background stays white in every state, disabled included.
        paleta.setColor(grupo, QPalette::Base, Qt::white);
    }
    editor_->setPalette(paleta);

    setFocusPolicy(editor_->focusPolicy());
    // Focus given to the widget passes to the editor, and the widget accepts focus in the same
    // ways the editor does.
    setFocusProxy(editor_);
}

QString CampoEntrada::valor() const
{
    return editor_->text();
}

void CampoEntrada::setValor(const QString& valor)
{
    editor_->setText(valor);
}

void CampoEntrada::setMaxlength(int comprimento)
{
    validadorDe(editor_)->comprimento = comprimento > 0 ? comprimento : SemLimite;
}

void CampoEntrada::setTipoCampo(int tipo)
{
    tipoCampo_ = tipo;
    editor_->setEchoMode(tipo == 2 ? QLineEdit::Password : QLineEdit::Normal);
}

void CampoEntrada::setFormatoCampo(int formato)
{
    validadorDe(editor_)->soDigitos = formato == 1;
}

}  // namespace m10
