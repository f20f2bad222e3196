#include "startup/mod_main.h"

#include "declaration/CamposDeclaracao.h"
#include "platform/FicheiroConfiguracao.h"
#include "platform/controls/CaixaMensagem.h"
#include "windows/frmImportacao.h"
#include "windows/frmSQL.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>

#include <array>

namespace m10 {

namespace {

const QString kSeccao = QStringLiteral("SQL");
const QString kChaveServidor = QStringLiteral("Servidor");
const QString kChaveUtilizador = QStringLiteral("UserName");
const QString kChavePassword = QStringLiteral("PassWord");

Falha FalhaFicheiro(const QString& accao, const QString& caminho, const Falha& falha)
{
    return {falha.numero, accao + QStringLiteral("\r\n") + QDir::toNativeSeparators(caminho) +
                              QStringLiteral("\r\n") + falha.descricao};
}

void AvisarFalha(const Falha& falha)
{
    CaixaMensagem::Mostrar(nullptr, {QMessageBox::Critical, QStringLiteral("Modelo 10"), falha.descricao,
                                     QMessageBox::Ok, QMessageBox::Ok});
}

}  // namespace

QString CaminhoFicheiroConfiguracao(const QString& pastaPrograma)
{
    return QDir(pastaPrograma).filePath(QStringLiteral("Viduva10.zan"));
}

Resultado<std::optional<DefinicoesLigacao>> LerConfiguracao(const QString& caminho,
                                                            const PerguntaLigacao& perguntar)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);

    const std::array chaves{kChaveServidor, kChaveUtilizador, kChavePassword};
    std::array<QString, 3> valores;
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        const Resultado<QString> guardado = ficheiro.LerValor(kSeccao, chaves[i]);
        if (!guardado)
            return FalhaFicheiro(QStringLiteral("Não foi possível ler o ficheiro de configuração:"), caminho,
                                 guardado.falha());
        // A value that does not decode would make a garbled login; better to
        // say so and let the user remove the file.
        const Resultado<QString> texto = CodificadorTexto::Descodificar(*guardado);
        if (!texto)
            return FalhaFicheiro(
                QStringLiteral("O valor \"%1\" da secção \"%2\" do ficheiro de configuração é "
                               "ilegível. Apague o ficheiro (ou esse valor) e volte a iniciar "
                               "o programa:")
                    .arg(chaves[i], kSeccao),
                caminho, texto.falha());
        valores[i] = *texto;
    }

    if (!valores[0].isEmpty())
        return std::optional<DefinicoesLigacao>(DefinicoesLigacao{valores[0], valores[1], valores[2]});

    const std::optional<DefinicoesLigacao> resposta = perguntar();
    if (!resposta) return std::optional<DefinicoesLigacao>();
    const std::array respondidos{resposta->servidor, resposta->utilizador, resposta->password};
    for (std::size_t i = 0; i < chaves.size(); ++i) {
        const Estado gravado =
            ficheiro.GravarValor(kSeccao, chaves[i], CodificadorTexto::Codificar(respondidos[i]));
        if (!gravado)
            return FalhaFicheiro(QStringLiteral("Não foi possível gravar o ficheiro de configuração:"),
                                 caminho, gravado.falha());
    }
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
    const QString caminho = CaminhoFicheiroConfiguracao(opcoes.pastaPrograma);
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
