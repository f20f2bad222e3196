#include "controls/CaixaMensagem.h"
#include "controls/Validacao.h"
#include "gui/frmImportacao.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/sistema/AvisoSemSessao.h"
#include "platform/sistema/SessaoGrafica.h"
#include "platform/sistema/TraducaoQt.h"
#include "startup/mod_main.h"

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QTextStream>

#include <algorithm>
#include <cstring>

namespace {

// Said by the help and by a start without a display.
const char* const ParaDeclararSemJanela =
    "Para declarar sem janela, use o modelo10-cli (veja modelo10-cli --help).\n";

const char* const Ajuda =
    "Utilização: modelo10 [--configurar | --listar-bases]\n"
    "\n"
    "Abre a janela do Modelo 10 no servidor guardado no ficheiro de configuração\n"
    "%1, na pasta do programa. No primeiro arranque pergunta o servidor e o\n"
    "utilizador.\n"
    "\n"
    "Opções:\n"
    "  --configurar     Volta a perguntar o servidor e o utilizador (propondo os guardados)\n"
    "                   e guarda o que for confirmado.\n"
    "  --listar-bases   Não mostra nada: lista as bases de dados do servidor configurado e\n"
    "                   termina (estado 0; 1 se falhar; 2 sem servidor configurado).\n"
    "  -h, --help       Mostra esta ajuda.\n"
    "\n";

bool pedida(int argc, char** argv, std::initializer_list<const char*> nomes)
{
    return std::any_of(argv + 1, argv + argc, [&nomes](const char* argumento) {
        return std::any_of(nomes.begin(), nomes.end(),
                           [argumento](const char* nome) { return std::strcmp(argumento, nome) == 0; });
    });
}

// "modelo10 --listar-bases" starts as usual but shows nothing and waits for no
// one: it reads the settings next to the program, lists the server's
// databases on standard output (one a line) and ends; messages go to
// standard error. It never asks for a server: without one stored, or with a
// password it cannot open, it ends with status 2 and writes nothing. Meant
// for installers and scripts that want to know the program will open.
int listarBasesSemJanela(m10::OpcoesArranque opcoes)
{
    // Nobody is in front of a window: a message goes to standard error and
    // is answered as Enter would answer it.
    m10::CaixaMensagem::definirResposta([](QWidget*, const m10::CaixaMensagem::Mensagem& mensagem) {
        QTextStream(stderr) << QString(mensagem.texto).replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                            << Qt::endl;
        return m10::CaixaMensagem::botaoPorOmissao(mensagem);
    });
    bool semServidor = false;
    bool perguntaria = false;
    // Asked with a server proposed: the stored password could not be opened,
    // which the message before has said.
    opcoes.perguntar = [&](const m10::OpcoesDescoberta&, const m10::DefinicoesLigacao& propostas) {
        perguntaria = true;
        semServidor = propostas.servidor.isEmpty();
        return std::optional<m10::DefinicoesLigacao>();
    };
    opcoes.executar = [](m10::frmImportacao& janela) {
        QTextStream saida(stdout);
        for (int i = 0; i < janela.Lista->count(); ++i) saida << janela.Lista->item(i)->text() << Qt::endl;
        return 0;
    };
    const int estado = m10::IniciaAplicacao(opcoes);
    if (perguntaria && !semServidor) return 2;
    if (semServidor) {
        QTextStream(stderr) << QStringLiteral("Não há servidor configurado em %1.")
                                   .arg(QDir::toNativeSeparators(
                                       m10::caminhoConfiguracao(opcoes.pastaPrograma)))
                            << Qt::endl;
        return 2;
    }
    return estado;
}

}  // namespace

int main(int argc, char** argv)
{
    if (pedida(argc, argv, {"-h", "--help"})) {
        QTextStream(stdout) << QString::fromUtf8(Ajuda).arg(m10::NomeFicheiroConfiguracao)
                            << QString::fromUtf8(ParaDeclararSemJanela);
        return 0;
    }
    // The list shows nothing, so it must not need a screen either: without
    // one, Qt's default platform would abort before anything could be said.
    // "--verificar" is its former name, still taken from scripts but no longer
    // offered: "modelo10-cli verificar" checks a file, not the server.
    const bool listarBases = pedida(argc, argv, {"--listar-bases", "--verificar"});
    if (listarBases && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!m10::haSessaoGrafica()) {
        // Qt would only say, in English, that no platform plugin could start.
        QTextStream(stderr) << QStringLiteral(
                                   "O Modelo 10 precisa de um ambiente gráfico e não há nenhum disponível (a "
                                   "variável DISPLAY não está definida).\n")
                            << QString::fromUtf8(ParaDeclararSemJanela);
        return 2;
    }

    m10::calarAvisoSemSessao();
    QApplication aplicacao(argc, argv);
    QApplication::setApplicationName(QStringLiteral("modelo10"));
    // No display name: Qt would append it to every other window's title
    // ("Informação — Modelo 10"), and the titles are the program's own texts.
    m10::instalarValidacao();

    m10::OpcoesArranque opcoes;
    // The settings live next to the program, wherever it is started from.
    opcoes.pastaPrograma = QApplication::applicationDirPath();
    m10::carregarTraducaoQt(aplicacao, opcoes.pastaPrograma);
    opcoes.configurar = pedida(argc, argv, {"--configurar"});
    if (listarBases) return listarBasesSemJanela(opcoes);
    return m10::IniciaAplicacao(opcoes);
}
