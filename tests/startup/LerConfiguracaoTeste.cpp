#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/definicoes/ProtecaoPassword.h"
#include "platform/motores/CodificadorTexto.h"
#include "startup/mod_main.h"
#include "support/LerFicheiro.h"
#include "support/PasswordIlegivel.h"
#include "support/RespostasTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10 {
namespace {

// Reads a key back as the program would.
QString guardado(const QString& caminho, const QString& chave)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    const Resultado<QString> bruto = ficheiro.LerValor("SQL", chave);
    EXPECT_TRUE(bruto.ok()) << bruto.falha().descricao.toStdString();
    if (!bruto) return {};
    const Resultado<QString> texto =
        chave == "PassWord" ? ProtecaoPassword::Abrir(*bruto) : CodificadorTexto::Descodificar(*bruto);
    EXPECT_TRUE(texto.ok()) << chave.toStdString();
    return texto ? *texto : QString();
}

QString bruto(const QString& caminho, const QString& chave)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    const Resultado<QString> bruto = ficheiro.LerValor("SQL", chave);
    return bruto ? *bruto : QString();
}

void gravar(const QString& caminho, const QString& chave, const QString& texto)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", chave, CodificadorTexto::Codificar(texto)).ok());
}

class TesteConfiguracao : public testing::Test {
protected:
    QTemporaryDir pasta;
    QString caminho = caminhoConfiguracao(pasta.path());
    int perguntas = 0;
    std::optional<DefinicoesLigacao> resposta = DefinicoesLigacao{"SRV01\\NOMINAS", "sa", "p;a=s}s"};

    DefinicoesLigacao propostas;

    PerguntaLigacao pergunta()
    {
        return [this](const DefinicoesLigacao& p) {
            ++perguntas;
            propostas = p;
            return resposta;
        };
    }
};

TEST_F(TesteConfiguracao, FicheiroAoLadoDoPrograma)
{
    EXPECT_EQ(caminhoConfiguracao("/opt/modelo10/bin"), "/opt/modelo10/bin/Viduva10.zan");
    EXPECT_EQ(caminhoConfiguracao("/opt/modelo10/bin/"), "/opt/modelo10/bin/Viduva10.zan");
}

// No file, or a file without a server name: the user is asked once and all
// three answers are stored, transformed, and used.
TEST_F(TesteConfiguracao, SemServidorPerguntaEGuardaOsTres)
{
    for (const bool comOutrosValores : {false, true}) {
        SCOPED_TRACE(comOutrosValores ? "só o servidor vazio" : "sem ficheiro");
        QFile::remove(caminho);
        perguntas = 0;
        if (comOutrosValores) {
            gravar(caminho, "Servidor", "");
            gravar(caminho, "UserName", "antigo");
            gravar(caminho, "PassWord", "velha");
        }

        const auto lido = LerConfiguracao(caminho, pergunta());
        ASSERT_TRUE(lido.ok()) << lido.falha().descricao.toStdString();
        ASSERT_TRUE(lido->has_value());
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ((*lido)->servidor, "SRV01\\NOMINAS");
        EXPECT_EQ((*lido)->utilizador, "sa");
        EXPECT_EQ((*lido)->password, "p;a=s}s");

        EXPECT_EQ(guardado(caminho, "Servidor"), "SRV01\\NOMINAS");
        EXPECT_EQ(guardado(caminho, "UserName"), "sa");
        EXPECT_EQ(guardado(caminho, "PassWord"), "p;a=s}s");
        // Stored transformed, never as typed.
        EXPECT_NE(bruto(caminho, "PassWord"), "p;a=s}s");
        EXPECT_NE(bruto(caminho, "Servidor"), "SRV01\\NOMINAS");
    }
}

// Once a server name is stored nothing is asked and the stored values are
// used as they are, empty ones included; nothing is written.
TEST_F(TesteConfiguracao, ServidorGuardadoNaoPergunta)
{
    gravar(caminho, "Servidor", "sqlite:/dados");
    gravar(caminho, "UserName", "");
    const QByteArray antes = teste::lerFicheiro(caminho);

    const auto lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok());
    ASSERT_TRUE(lido->has_value());
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ((*lido)->servidor, "sqlite:/dados");
    EXPECT_EQ((*lido)->utilizador, "");
    EXPECT_EQ((*lido)->password, "");  // no key at all
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
}

// A server name of a single space is a server name: only the exactly empty
// text asks.
TEST_F(TesteConfiguracao, SoOTextoVazioContaComoVazio)
{
    gravar(caminho, "Servidor", " ");
    const auto lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok());
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ((*lido)->servidor, " ");
}

TEST_F(TesteConfiguracao, DesistirNaoGuardaNada)
{
    resposta.reset();
    const auto semFicheiro = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(semFicheiro.ok());
    EXPECT_FALSE(semFicheiro->has_value());
    EXPECT_FALSE(QFile::exists(caminho));

    gravar(caminho, "UserName", "antigo");
    const auto comFicheiro = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(comFicheiro.ok());
    EXPECT_FALSE(comFicheiro->has_value());
    EXPECT_EQ(bruto(caminho, "Servidor"), "");
    EXPECT_EQ(guardado(caminho, "UserName"), "antigo");
}

// A value that was not stored by this program is refused with a message that
// names the key and the file, before anyone is asked anything.
TEST_F(TesteConfiguracao, ValorIlegivelEUmaFalhaClara)
{
    gravar(caminho, "Servidor", "SRV01");
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "PassWord", "segredo escrito à mão").ok());

    const auto lido = LerConfiguracao(caminho, pergunta());
    ASSERT_FALSE(lido.ok());
    EXPECT_EQ(perguntas, 0);
    const QString texto = lido.falha().descricao;
    EXPECT_TRUE(texto.contains("\"PassWord\"")) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QDir::toNativeSeparators(caminho))) << texto.toStdString();
    EXPECT_TRUE(texto.endsWith("inicie o programa com --configurar.")) << texto.toStdString();
}

// "--configurar" asks even with a server stored, proposing it; what is
// confirmed is stored, leaving changes nothing, and a file that cannot be read
// is asked over rather than ending the program.
TEST_F(TesteConfiguracao, ConfigurarPerguntaDeNovoComOQueEstaGuardado)
{
    gravar(caminho, "Servidor", "ANTIGO\\SQL");
    gravar(caminho, "UserName", "ana");
    gravar(caminho, "PassWord", "velha");

    resposta = std::nullopt;
    auto lido = LerConfiguracao(caminho, pergunta(), true);
    ASSERT_TRUE(lido.ok());
    EXPECT_FALSE(lido->has_value());
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(propostas.servidor, "ANTIGO\\SQL");
    EXPECT_EQ(propostas.utilizador, "ana");
    EXPECT_EQ(guardado(caminho, "Servidor"), "ANTIGO\\SQL");

    resposta = DefinicoesLigacao{"NOVO,1433", "rui", "nova"};
    lido = LerConfiguracao(caminho, pergunta(), true);
    ASSERT_TRUE(lido.ok() && lido->has_value());
    EXPECT_EQ((*lido)->servidor, "NOVO,1433");
    EXPECT_EQ(guardado(caminho, "Servidor"), "NOVO,1433");
    EXPECT_EQ(guardado(caminho, "UserName"), "rui");
    EXPECT_EQ(guardado(caminho, "PassWord"), "nova");

    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "Servidor", "escrito à mão").ok());
    lido = LerConfiguracao(caminho, pergunta(), true);
    ASSERT_TRUE(lido.ok()) << lido.falha().descricao.toStdString();
    EXPECT_EQ(propostas.servidor, "");
    EXPECT_EQ(guardado(caminho, "Servidor"), "NOVO,1433");
}

// A password this user cannot open here (another user's or computer's, a
// damaged one): the window says why, then asks again with the stored server
// and login proposed, and stores what is confirmed; leaving changes nothing.
// "--configurar" asks without the warning.
TEST_F(TesteConfiguracao, PasswordQueNaoAbreEPerguntadaDeNovo)
{
    teste::RespostasTeste::ativar();
    gravar(caminho, "Servidor", "SRV01\\NOMINAS");
    gravar(caminho, "UserName", "ana");
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "PassWord", teste::passwordIlegivel()).ok());
    const QByteArray antes = teste::lerFicheiro(caminho);

    resposta.reset();
    auto lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok()) << lido.falha().descricao.toStdString();
    EXPECT_FALSE(lido->has_value());
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(propostas.servidor, "SRV01\\NOMINAS");
    EXPECT_EQ(propostas.utilizador, "ana");
    EXPECT_EQ(propostas.password, "");
    EXPECT_EQ(teste::lerFicheiro(caminho), antes);
    const auto avisos = teste::RespostasTeste::mostradas();
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_EQ(avisos[0].icone, QMessageBox::Warning);
    EXPECT_TRUE(avisos[0].texto.startsWith(
        QStringLiteral("A palavra-passe guardada no ficheiro de configuração %1 não pode ser aberta: ")
            .arg(QDir::toNativeSeparators(caminho))))
        << avisos[0].texto.toStdString();
    EXPECT_TRUE(avisos[0].texto.endsWith("Indique de novo o servidor, o utilizador e a palavra-passe."))
        << avisos[0].texto.toStdString();

    teste::RespostasTeste::limparMostradas();
    lido = LerConfiguracao(caminho, pergunta(), true);
    ASSERT_TRUE(lido.ok());
    EXPECT_EQ(perguntas, 2);
    EXPECT_EQ(propostas.servidor, "SRV01\\NOMINAS");
    EXPECT_TRUE(teste::RespostasTeste::mostradas().isEmpty());

    resposta = DefinicoesLigacao{"SRV01\\NOMINAS", "ana", "nova"};
    lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok() && lido->has_value());
    EXPECT_EQ((*lido)->password, "nova");
    EXPECT_EQ(guardado(caminho, "PassWord"), "nova");
    lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok() && lido->has_value());
    EXPECT_EQ(perguntas, 3);
    teste::RespostasTeste::desativar();
}

// What the dialog does not ask for, written by hand, is kept and used.
TEST_F(TesteConfiguracao, AEncriptacaoEscritaAMaoFica)
{
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "Encriptacao", "Obrigatoria").ok());
    const auto lido = LerConfiguracao(caminho, pergunta());
    ASSERT_TRUE(lido.ok() && lido->has_value()) << lido.falha().descricao.toStdString();
    EXPECT_EQ(propostas.encriptacao, ModoEncriptacao::Obrigatoria);
    EXPECT_EQ((*lido)->encriptacao, ModoEncriptacao::Obrigatoria);
    EXPECT_EQ(bruto(caminho, "Encriptacao"), "Obrigatoria");
}

// A value that does not read, written by hand (a kind of login or an
// encryption the program does not know, a time limit that is no number, a
// key given twice with two values): "--configurar" mends it, asking the
// clerk for the encryption rather than weakening it, so that the next start
// reads the file and asks nothing.
TEST_F(TesteConfiguracao, ConfigurarCorrigeUmValorEscritoAMao)
{
    struct Caso {
        const char* nome;
        QByteArray linhas;  // under the stored server and login
        QList<QMessageBox::StandardButton> respostas;
        const char* chave;
        const char* corrigido;
        ModoEncriptacao encriptacao;
        int tempoLimite;
    };
    const Caso casos[] = {
        {"autenticação", "Autenticacao=NTLM\n", {}, "Autenticacao", "SQL", ModoEncriptacao::Opcional, 120},
        {"encriptação",
         "Encriptacao=Sim\nTempoLimiteConsulta=300\n",
         {QMessageBox::Yes},
         "Encriptacao",
         "Obrigatoria",
         ModoEncriptacao::Obrigatoria,
         300},
        {"encriptação repetida",
         "Encriptacao=Opcional\nEncriptacao=Obrigatoria\n",
         {QMessageBox::No},
         "Encriptacao",
         "Opcional",
         ModoEncriptacao::Opcional,
         120},
        {"tempo limite",
         "TempoLimiteConsulta=muito\nEncriptacao=Obrigatoria\n",
         {QMessageBox::Ok},
         "TempoLimiteConsulta",
         "",
         ModoEncriptacao::Obrigatoria,
         120},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QFile::remove(caminho);
        gravar(caminho, "Servidor", "SRV01");
        gravar(caminho, "UserName", "ana");
        {
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::Append));
            f.write(caso.linhas);
        }
        ASSERT_FALSE(LerConfiguracao(caminho, pergunta()).ok()) << "the start says why and ends";

        teste::RespostasTeste::ativar();
        for (const QMessageBox::StandardButton botao : caso.respostas)
            teste::RespostasTeste::definirProximaResposta(botao);
        perguntas = 0;
        resposta = DefinicoesLigacao{"SRV01", "ana", "nova"};
        auto lido = LerConfiguracao(caminho, pergunta(), true);
        EXPECT_EQ(teste::RespostasTeste::mostradas().size(), caso.respostas.size());
        teste::RespostasTeste::desativar();
        ASSERT_TRUE(lido.ok() && lido->has_value()) << (lido ? "" : lido.falha().descricao.toStdString());
        EXPECT_EQ(perguntas, 1);
        EXPECT_EQ(propostas.servidor, "SRV01") << "what reads is proposed";
        EXPECT_EQ(propostas.encriptacao, caso.encriptacao) << "the dialog keeps what was chosen";
        EXPECT_EQ((*lido)->encriptacao, caso.encriptacao);
        EXPECT_EQ(bruto(caminho, caso.chave), caso.corrigido);

        lido = LerConfiguracao(caminho, pergunta());
        ASSERT_TRUE(lido.ok() && lido->has_value()) << (lido ? "" : lido.falha().descricao.toStdString());
        EXPECT_EQ(perguntas, 1) << "nothing asked at the next start";
        EXPECT_EQ((*lido)->encriptacao, caso.encriptacao);
        EXPECT_EQ((*lido)->tempoLimiteConsulta, caso.tempoLimite);
    }
}

// Leaving the question about the encryption leaves the file as it was.
TEST_F(TesteConfiguracao, SairDaCorrecaoNaoGravaNada)
{
    gravar(caminho, "Servidor", "SRV01");
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    ASSERT_TRUE(ficheiro.GravarValor("SQL", "Encriptacao", "Sim").ok());
    const QByteArray antes = teste::lerFicheiro(caminho);
    teste::RespostasTeste::ativar();
    teste::RespostasTeste::definirProximaResposta(QMessageBox::Cancel);
    const auto lido = LerConfiguracao(caminho, pergunta(), true);
    teste::RespostasTeste::desativar();
    ASSERT_TRUE(lido.ok());
    EXPECT_FALSE(lido->has_value());
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(teste::lerFicheiro(caminho), antes);
}

TEST_F(TesteConfiguracao, NaoConseguirGravarEUmaFalhaClara)
{
    const QString inexistente = caminhoConfiguracao(pasta.filePath("nao/existe"));
    const auto lido = LerConfiguracao(inexistente, pergunta());
    ASSERT_FALSE(lido.ok());
    EXPECT_EQ(perguntas, 1);
    EXPECT_TRUE(lido.falha().descricao.startsWith("Não foi possível gravar o ficheiro de configuração"))
        << lido.falha().descricao.toStdString();
    EXPECT_TRUE(lido.falha().descricao.contains(QDir::toNativeSeparators(inexistente)));
}

}  // namespace
}  // namespace m10
