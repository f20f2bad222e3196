#include "platform/controls/CaixaMensagem.h"
#include "platform/controls/CampoEntrada.h"
#include "startup/mod_main.h"
#include "windows/frmImportacao.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// "modelo10 --verificar" starts as usual but shows nothing and waits for no
// one: it reads the settings next to the program, lists the server's
// databases on standard output (one a line) and ends; messages go to
// standard error. It never asks for a server: without one stored it ends
// with status 2 and writes nothing. Meant for installers and scripts that
// want to know the program will open.
int Verificar(m10::OpcoesArranque opcoes)
{
    m10::CaixaMensagem::ModoTeste(true);
    m10::CaixaMensagem::AoMostrar([](const m10::CaixaMensagem::Mensagem& mensagem) {
        QTextStream(stderr) << QString(mensagem.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            << Qt::endl;
    });
    bool semServidor = false;
    opcoes.perguntar = [&semServidor](const m10::OpcoesDescoberta&) {
        semServidor = true;
        return std::optional<m10::DefinicoesLigacao>();
    };
    opcoes.executar = [](m10::frmImportacao& janela) {
        QTextStream saida(stdout);
        for (int i = 0; i < janela.Lista->count(); ++i) saida << janela.Lista->item(i)->text() << Qt::endl;
        return 0;
    };
    const int estado = m10::IniciaAplicacao(opcoes);
    if (semServidor) {
        QTextStream(stderr) << QStringLiteral("Não há servidor configurado em %1.")
                                   .arg(QDir::toNativeSeparators(
                                       m10::CaminhoConfiguracao(opcoes.pastaPrograma)))
                            << Qt::endl;
        return 2;
    }
    return estado;
}

}  // namespace

int main(int argc, char** argv)
{
    // The check shows nothing, so it must not need a screen either: without
    // one, Qt's default platform would abort before anything could be said.
    const bool verificar = std::any_of(argv + 1, argv + argc, [](const char* argumento) {
        return std::strcmp(argumento, "--verificar") == 0;
    });
    if (verificar && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("modelo10"));
    // No display name: Qt would append it to every other window's title
    // ("Informação — Modelo 10"), and the titles are the program's own texts.
    m10::InstalarValidacao();

    m10::OpcoesArranque opcoes;
    // The settings live next to the program, wherever it is started from.
    opcoes.pastaPrograma = QApplication::applicationDirPath();
    if (verificar) return Verificar(opcoes);
    return m10::IniciaAplicacao(opcoes);
}
