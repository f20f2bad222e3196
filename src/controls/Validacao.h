#pragma once

class QWidget;

namespace m10 {

// Whether moving the focus to `controlo` (click, Tab, access key) first makes
// the field being left validate itself. Every control does unless told not
// to: a way out (cancel, leave) must be reachable whatever the field holds.
void naoCausaValidacao(QWidget* controlo);
bool causaValidacao(const QWidget* controlo);

// Installs, once per application, what raises CampoEntrada::Validar before the
// focus moves.
void instalarValidacao();

}  // namespace m10
