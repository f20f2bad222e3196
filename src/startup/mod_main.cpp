#include "startup/mod_main.h"

#include "controls/CaixaMensagem.h"
#include "declaration/execucao/Relogio.h"
#include "gui/frmImportacao.h"
#include "gui/frmSQL.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/motores/EsperaBd.h"
#include "startup/CorrecaoValoresAMao.h"

#include <QApplication>
#include <QProgressDialog>

namespace m10 {

namespace {

// "A ligar ao servidor NOME…" with a busy indicator, from its creation until
// it is destroyed; the events it needs to paint are processed while waiting.
class JanelaLigacao {
public:
    explicit JanelaLigacao(const QString& servidor)
    {
        janela_.setWindowTitle(QStringLiteral("Modelo 10"));
        janela_.setLabelText(QStringLiteral("A ligar ao servidor %1…").arg(servidor));
        janela_.setCancelButton(nullptr);
        janela_.setRange(0, 0);
        janela_.setMinimumDuration(0);
        janela_.show();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }

private:
    QProgressDialog janela_{nullptr, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint};
};

void avisarFalha(const Falha& falha)
{
    CaixaMensagem::mostrar(nullptr, {QMessageBox::Critical, QStringLiteral("Modelo 10"), falha.descricao,
                                     QMessageBox::Ok, QMessageBox::Ok});
}

void avisarPasswordInacessivel(const Falha& falha)
{
    CaixaMensagem::mostrar(nullptr,
                           {QMessageBox::Warning, QStringLiteral("Modelo 10"),
                            falha.descricao + u'\n' +
                                QStringLiteral("Indique de novo o servidor, o utilizador e a palavra-passe."),
                            QMessageBox::Ok, QMessageBox::Ok});
}

// The server, login and how it is made as far as they read (a password that
// does not open left empty), to propose them again.
DefinicoesLigacao propostasLegiveis(const FicheiroConfiguracao& ficheiro)
{
    Resultado<DefinicoesLigacao> login = lerLoginGuardado(ficheiro);
    if (!login && login.falha().causa == Causa::PasswordInacessivel)
        login = lerLoginGuardado(ficheiro, QString());
    DefinicoesLigacao propostas = login ? *login : DefinicoesLigacao{};
    if (const Resultado<ModoAutenticacao> autenticacao = lerAutenticacaoGuardada(ficheiro); autenticacao)
        propostas.autenticacao = *autenticacao;
    return propostas;
}

}  // namespace

Resultado<std::optional<DefinicoesLigacao>> LerConfiguracao(const QString& caminho,
                                                            const PerguntaLigacao& perguntar, bool configurar)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);

    // A value that does not decode would make a garbled login; better to say
    // so and let the user configure again or remove the file.
    Resultado<DefinicoesLigacao> guardadas = lerDefinicoesGuardadas(ficheiro);
    // A password under another user's key (or this one's before a reset) is
    // asked for again, the stored server and login proposed: the file itself
    // is sound.
    const bool perguntarPassword = !guardadas && guardadas.falha().causa == Causa::PasswordInacessivel;
    if (perguntarPassword) {
        const Falha porque = guardadas.falha();
        guardadas = lerDefinicoesGuardadas(ficheiro, std::nullopt, QString());
        if (guardadas && !configurar) avisarPasswordInacessivel(porque);
    }
    if (!guardadas && !configurar) {
        Falha falha = guardadas.falha();
        falha.descricao += u'\n' + TextoComoEscolherOutroServidor;
        return falha;
    }
    if (guardadas && !guardadas->servidor.isEmpty() && !configurar && !perguntarPassword)
        return std::optional<DefinicoesLigacao>(*guardadas);

    // Asked again over a file that does not read whole: what reads is
    // proposed, and what was written by hand and does not read is mended.
    DefinicoesLigacao propostas = guardadas ? *guardadas : propostasLegiveis(ficheiro);
    QList<std::pair<QString, QString>> correcoes;
    if (!guardadas) {
        std::optional<QList<std::pair<QString, QString>>> corrigidas =
            corrigirValoresAMao(ficheiro, propostas);
        if (!corrigidas) return std::optional<DefinicoesLigacao>();
        correcoes = std::move(*corrigidas);
    }
    std::optional<DefinicoesLigacao> resposta = perguntar(propostas);
    if (!resposta) return std::optional<DefinicoesLigacao>();
    if (const Estado gravado = guardarDefinicoes(ficheiro, *resposta, correcoes); !gravado)
        return gravado.falha();
    // What the dialog does not ask for stays as the file says.
    resposta->tempoLimiteConsulta = propostas.tempoLimiteConsulta;
    resposta->encriptacao = propostas.encriptacao;
    return resposta;
}

std::optional<DefinicoesLigacao> perguntarNoDialogo(const OpcoesDescoberta& descoberta,
                                                    const DefinicoesLigacao& propostas)
{
    frmSQL dialogo(descoberta);
    dialogo.Mostra(propostas);
    // "&Sair", Escape and the window frame all leave Saida at 0.
    if (dialogo.Saida != 1) return std::nullopt;
    return dialogo.definicoes();
}

int IniciaAplicacao(const OpcoesArranque& opcoes)
{
    const QString caminho = caminhoConfiguracao(opcoes.pastaPrograma);
    OpcoesDescoberta descoberta;
    if (opcoes.descoberta) {
        descoberta = *opcoes.descoberta;
    } else {
        FicheiroConfiguracao ficheiro;
        ficheiro.DefinirFicheiro(caminho);
        descoberta = opcoesDescobertaDe(ficheiro);
    }
    const auto perguntar = [&](const DefinicoesLigacao& propostas) {
        return opcoes.perguntar ? opcoes.perguntar(descoberta, propostas)
                                : perguntarNoDialogo(descoberta, propostas);
    };

    const Resultado<std::optional<DefinicoesLigacao>> configuracao =
        LerConfiguracao(caminho, perguntar, opcoes.configurar);
    if (!configuracao) {
        avisarFalha(configuracao.falha());
        return 1;
    }
    if (!configuracao->has_value()) return 0;

    const RelogioSistema relogio;
    frmImportacao janela(**configuracao, relogio);
    janela.setWindowTitle(QStringLiteral("Modelo 10"));
    bool carregada = false;
    {
        // Something on the screen at once, however long the server takes.
        JanelaLigacao ligacao((*configuracao)->servidor);
        carregada = janela.carregar(esperaSemInteracao());
    }
    if (!carregada) return 1;
    janela.show();
    return opcoes.executar ? opcoes.executar(janela) : QApplication::exec();
}

}  // namespace m10
