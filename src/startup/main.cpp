#include "platform/controls/CampoEntrada.h"
#include "startup/mod_main.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("modelo10"));
    QApplication::setApplicationDisplayName(QStringLiteral("Modelo 10"));
    m10::InstalarValidacao();

    m10::OpcoesArranque opcoes;
    opcoes.pastaPrograma = QApplication::applicationDirPath();
    return m10::IniciaAplicacao(opcoes);
}
