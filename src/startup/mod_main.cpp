#include "startup/mod_main.h"

#include "declaration/CamposDeclaracao.h"
#include "platform/DefinicoesGuardadas.h"
#include "platform/controls/CaixaMensagem.h"
#include "windows/frmImportacao.h"
#include "windows/frmSQL.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <array>

namespace m10 {

namespace {

void AvisarFalha(const Falha& falha)
{
    CaixaMensagem::Mostrar(nullptr, {QMessageBox::Critical, QStringLiteral("Modelo 10"), falha.descricao,
                                     QMessageBox::Ok, QMessageBox::Ok});
}

}  // namespace

Resultado<std::optional<DefinicoesLigacao>> LerConfiguracao(const QString& caminho,
                                                            const PerguntaLigacao& perguntar)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);

    // A value that does not decode would make a garbled login; better to say
    // so and let the user remove the file.
    const Resultado<DefinicoesLigacao> guardadas = LerDefinicoesGuardadas(ficheiro);
    if (!guardadas) return guardadas.falha();
    if (!guardadas->servidor.isEmpty()) return std::optional<DefinicoesLigacao>(*guardadas);

    const std::optional<DefinicoesLigacao> resposta = perguntar();
    if (!resposta) return std::optional<DefinicoesLigacao>();
    if (const Estado gravado = GuardarDefinicoes(ficheiro, *resposta); !gravado) return gravado.falha();
    return resposta;
}

std::optional<DefinicoesLigacao> PerguntarNoDialogo(const OpcoesDescoberta& descoberta)
{
    frmSQL dialogo(descoberta);
    dialogo.Mostra();
    // "&Sair", Escape and the window frame all leave Saida at 0.
    if (dialogo.Saida != 1) return std::nullopt;
    return dialogo.definicoes();
}

int IniciaAplicacao(const OpcoesArranque& opcoes)
{
    const QString caminho = CaminhoConfiguracao(opcoes.pastaPrograma);
    OpcoesDescoberta descoberta;
    if (opcoes.descoberta) {
        descoberta = *opcoes.descoberta;
    } else {
        FicheiroConfiguracao ficheiro;
        ficheiro.DefinirFicheiro(caminho);
        descoberta = OpcoesDescobertaDe(ficheiro);
    }
    const auto perguntar = [&]() {
        return opcoes.perguntar ? opcoes.perguntar(descoberta) : PerguntarNoDialogo(descoberta);
    };

    const Resultado<std::optional<DefinicoesLigacao>> configuracao = LerConfiguracao(caminho, perguntar);
    if (!configuracao) {
        AvisarFalha(configuracao.falha());
        return 1;
    }
    if (!configuracao->has_value()) return 0;

    const RelogioSistema relogio;
    frmImportacao janela(**configuracao, relogio);
    janela.setWindowTitle(QStringLiteral("Modelo 10"));
    if (!janela.Carregar()) return 1;
    janela.show();
    return opcoes.executar ? opcoes.executar(janela) : QApplication::exec();
}

}  // namespace m10
