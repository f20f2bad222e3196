#pragma once

#include "controls/BotaoPequeno.h"
#include "controls/CampoEntrada.h"

#include <QColor>

#include <array>

class QFrame;
class QLabel;
class QListWidget;
class QPushButton;
class QWidget;

namespace m10 {

// The main window's controls, by their names on the window, laid out where
// the clerks have always had them. Nothing is connected here: what each one
// does is the window's.
struct ControlosImportacao {
    std::array<CampoEntrada*, 6> Campo{};
    QListWidget* Lista = nullptr;
    BotaoPequeno* btFx1 = nullptr;
    QPushButton* btConf = nullptr;
    QPushButton* btCancelar = nullptr;
    QPushButton* btSair = nullptr;
    QPushButton* btLote = nullptr;  // "Declarar cada empresa…"
    QFrame* Frame4 = nullptr;
    QLabel* Label3 = nullptr;
    std::array<QLabel*, 7> Label1{};
};

// The window's colours, which its icon shares.
inline const QColor CorJanela(0xD5, 0xDE, 0xF2);
inline const QColor CorTitulo(0x39, 0x6D, 0xA5);

// Makes them on `janela`, painted and in their tab order.
ControlosImportacao criarControlosImportacao(QWidget* janela);

// Fills the widget's background with `fundo`.
void pintar(QWidget* w, const QColor& fundo);

}  // namespace m10
