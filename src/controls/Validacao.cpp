// Raises CampoEntrada::Validar before the focus leaves a field for a control
// that causes validation, and swallows the action when the field refuses.
//
// The filter looks at the events that move the focus by the user's hand:
// a mouse press (seen on the window, before the widget under the mouse is
// given the focus), Tab and Backtab, and an access key (the Shortcut event
// delivered to the control that owns it). Focus moved by the program
// (setFocus) never validates.

#include "controls/Validacao.h"

#include "controls/CampoEntrada.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace m10 {

namespace {

const char* const PropriedadeCausa = "m10_causaValidacao";

CampoEntrada* campoQueContem(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (auto* campo = qobject_cast<CampoEntrada*>(w)) return campo;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The widget a press on `w` gives the focus to, if any.
QWidget* recebeFocoPorClique(QWidget* w)
{
    for (; w; w = w->parentWidget()) {
        if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) return w;
        if (w->isWindow()) break;
    }
    return nullptr;
}

// The widget Tab (or Backtab) moves the focus to from `atual`.
QWidget* seguinteNaTabulacao(QWidget* atual, bool paraTras)
{
    QWidget* janela = atual->window();
    QWidget* w = atual;
    for (;;) {
        w = paraTras ? w->previousInFocusChain() : w->nextInFocusChain();
        if (!w || w == atual) return nullptr;
        if (w->window() == janela && w->isVisibleTo(janela) && w->isEnabled() &&
            (w->focusPolicy() & Qt::TabFocus) && !w->focusProxy()) {
            return w;
        }
    }
}

QWidget* widgetDaJanela(QObject* janela)
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->windowHandle() == janela) return w;
    }
    return nullptr;
}

class FiltroValidacao final : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* objeto, QEvent* evento) override
    {
        switch (evento->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick:
                return objeto->isWindowType() && aoPremirRato(objeto, static_cast<QMouseEvent*>(evento));
            case QEvent::MouseButtonRelease:
                // The release of a press that was refused must not reach the
                // control either (a list would take it as a click).
                if (objeto->isWindowType() && objeto == janelaRecusada_) {
                    janelaRecusada_ = nullptr;
                    return true;
                }
                return false;
            case QEvent::KeyPress:
                return aoPremirTecla(objeto, static_cast<QKeyEvent*>(evento));
            case QEvent::Shortcut:
                return objeto->isWidgetType() && !podeMover(static_cast<QWidget*>(objeto));
            default:
                return false;
        }
    }

private:
    bool aoPremirRato(QObject* janela, QMouseEvent* evento)
    {
        janelaRecusada_ = nullptr;
        QWidget* topo = widgetDaJanela(janela);
        if (!topo) return false;
        QWidget* alvo = topo->childAt(evento->position().toPoint());
        QWidget* destino = recebeFocoPorClique(alvo ? alvo : topo);
        if (!destino || podeMover(destino)) return false;
        janelaRecusada_ = janela;
        return true;
    }

    bool aoPremirTecla(QObject* objeto, QKeyEvent* evento)
    {
        const bool tab = evento->key() == Qt::Key_Tab || evento->key() == Qt::Key_Backtab;
        if (!tab || (evento->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
        QWidget* foco = QApplication::focusWidget();
        if (!foco || objeto != foco) return false;
        const bool paraTras = evento->key() == Qt::Key_Backtab || (evento->modifiers() & Qt::ShiftModifier);
        QWidget* destino = seguinteNaTabulacao(foco, paraTras);
        return destino && !podeMover(destino);
    }

    // Raises the validation of the field that holds the focus when `destino`
    // would take it; false when the field refused.
    static bool podeMover(QWidget* destino)
    {
        // The window's own focus widget: right after a message box closes the
        // window may not be active again yet, but it is that field the press
        // would take the focus from.
        CampoEntrada* campo = campoQueContem(destino->window()->focusWidget());
        if (!campo) return true;
        if (destino == campo || campo->isAncestorOf(destino)) return true;
        if (!causaValidacao(destino)) return true;
        bool cancelar = false;
        emit campo->Validar(campo->indice(), cancelar);
        return !cancelar;
    }

    QPointer<QObject> janelaRecusada_;
};

}  // namespace

void naoCausaValidacao(QWidget* controlo)
{
    controlo->setProperty(PropriedadeCausa, false);
}

bool causaValidacao(const QWidget* controlo)
{
    for (const QWidget* w = controlo; w; w = w->parentWidget()) {
        const QVariant causa = w->property(PropriedadeCausa);
        if (causa.isValid()) return causa.toBool();
        if (w->isWindow()) break;
    }
    return true;
}

void instalarValidacao()
{
    static QPointer<FiltroValidacao> filtro;
    if (filtro || !qApp) return;
    filtro = new FiltroValidacao(qApp);
    qApp->installEventFilter(filtro);
}

}  // namespace m10
