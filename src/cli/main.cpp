#include "cli/LinhaComandos.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int estado = m10::ExecutarLinhaComandos(app.arguments(), saida, erros, m10::AmbienteDoProcesso());
    saida.flush();
    erros.flush();
    return estado;
}
