#include "cli/CodigoSaida.h"
#include "cli/LinhaComandos.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "platform/sistema/AvisoSemSessao.h"
#include "platform/sistema/FalhaInterna.h"
#include "platform/sistema/SaidaConsola.h"
#include "platform/sistema/TraducaoQt.h"

#include <QByteArrayView>
#include <QCoreApplication>
#include <QGuiApplication>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// A PDF report needs fonts, which only a GUI application has; without a
// display it draws offscreen. Every other command stays a plain console
// program that needs no graphics at all.
bool precisaDeGrafico(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        QByteArrayView valor;
        if (std::strcmp(argv[i], "--resumo") == 0 && i + 1 < argc) {
            valor = argv[i + 1];
        } else if (std::strncmp(argv[i], "--resumo=", 9) == 0) {
            valor = argv[i] + 9;
        }
        if (m10::formatoResumoDe(QString::fromLocal8Bit(valor)) == m10::FormatoResumo::Pdf) return true;
    }
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    m10::terminarNaFalhaInterna(m10::SaidaFalha);
    std::unique_ptr<QCoreApplication> app;
    m10::calarAvisoSemSessao();
    if (precisaDeGrafico(argc, argv)) {
#ifndef Q_OS_WIN
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    // Qt's own texts (network and file errors) reach the messages too.
    m10::carregarTraducaoQt(*app, QCoreApplication::applicationDirPath());
    m10::SaidaConsola saidaPadrao(stdout);
    m10::SaidaConsola errosPadrao(stderr);
    QTextStream saida(&saidaPadrao);
    QTextStream erros(&errosPadrao);
    const int estado = m10::executarLinhaComandos(app->arguments(), saida, erros, m10::ambienteDoProcesso());
    saida.flush();
    erros.flush();
    return estado;
}
