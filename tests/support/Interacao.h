#pragma once

#include <QPoint>
#include <QTest>
#include <QWidget>
#include <QWindow>

namespace m10::teste {

// Clicks and keys go through the window, as a person's do: clicking the widget
// itself would pass by the application's event filters, which check a field
// before the focus leaves it.
inline void clicar(QWidget* w, QPoint ponto = {})
{
    if (ponto.isNull()) ponto = w->rect().center();
    QWidget* topo = w->window();
    QTest::mouseClick(topo->windowHandle(), Qt::LeftButton, {}, w->mapTo(topo, ponto));
}

inline void teclar(QWidget* janela, Qt::Key tecla, Qt::KeyboardModifiers modificadores = {})
{
    QTest::keyClick(janela->windowHandle(), tecla, modificadores);
}

}  // namespace m10::teste
