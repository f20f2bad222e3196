#include "cli/LinhaComandos.h"
#include "platform/ConsolaUtf8.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const m10::ConsolaUtf8 consola;
    QTextStream saida(stdout);
    QTextStream erros(stderr);
    const int estado = m10::ExecutarLinhaComandos(app.arguments(), saida, erros, m10::AmbienteDoProcesso());
    saida.flush();
    erros.flush();
    return estado;
}
