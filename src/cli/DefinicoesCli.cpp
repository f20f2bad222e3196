/*
 * Builds the connection settings for a command-line run. When a server is given they come only
 * from the command line and the environment; otherwise they come from the settings file in the
 * program's folder. When a refused login had no password source, origemPasswordEmFalta gives the
 * likely cause. Every path that yields settings passes them through semContaDigitada.
 */
#include "cli/DefinicoesCli.h"

#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/motores/LoginDaSessao.h"

#include <QDir>

namespace m10 {

Resultado<DefinicoesLigacao> definicoesCli(const QString& servidor, const QString& utilizador,
                                           const std::optional<QString>& passwordAmbiente,
                                           const QString& pastaPrograma, std::optional<int> tempoLimite,
                                           std::optional<ModoAutenticacao> autenticacao)
{
    DefinicoesLigacao definicoes;
    // With --servidor the file is not opened at all: the password is the environment's or empty,
    // and SQL Server authentication is the default.
    if (!servidor.isEmpty()) {
        definicoes.servidor = servidor;
        definicoes.utilizador = utilizador;
        definicoes.password = passwordAmbiente.value_or(QString());
        if (tempoLimite) definicoes.tempoLimiteConsulta = *tempoLimite;
        definicoes.autenticacao = autenticacao.value_or(ModoAutenticacao::SqlServer);
        return semContaDigitada(definicoes);
    }

    const QString caminho = caminhoConfiguracao(pastaPrograma);
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(caminho);
    const Resultado<DefinicoesLigacao> guardadas =
        lerDefinicoesGuardadas(configuracao, tempoLimite, passwordAmbiente);
    // A stored password that cannot be read here is turned into a usage failure, with advice on
    // storing it again or giving it in the environment.
    if (!guardadas && guardadas.falha().causa == Causa::PasswordInacessivel) {
        // The user's to mend, as a wrong command is.
        Falha falha = guardadas.falha();
        falha.origem = Origem::Utilizacao;
        falha.descricao +=
            u'\n' +
            QStringLiteral(
                "Grave-a de novo com modelo10-cli configurar (a palavra-passe na variável de ambiente "
                "MODELO10_PASSWORD) ou abrindo o Modelo 10; ou dê-a só a esta execução na "
                "variável MODELO10_PASSWORD.");
        return falha;
    }
    if (!guardadas) return guardadas.falha();
    definicoes = *guardadas;
    // A file that reads without error but names no server is also a usage failure, and the message
    // points to the file's path.
    if (definicoes.servidor.isEmpty()) {
        return Falha{
            Origem::Utilizacao,
            QStringLiteral("Não há servidor configurado em \"%1\". Indique-o com --servidor, ou configure "
                           "o programa abrindo o Modelo 10.")
                .arg(QDir::toNativeSeparators(caminho))};
    }
    // The user and the authentication given on the command line replace the stored ones. An empty
    // user keeps the stored name.
    if (!utilizador.isEmpty()) definicoes.utilizador = utilizador;
    if (autenticacao) definicoes.autenticacao = *autenticacao;
    return semContaDigitada(definicoes);
}

QString origemPasswordEmFalta(const QString& servidor, const std::optional<QString>& passwordAmbiente,
                              const DefinicoesLigacao& definicoes, const QString& pastaPrograma)
{
    // There is nothing to add when the environment gave a password (even an empty one), when the
    // file had one, or when the login is the session's own.
    if (passwordAmbiente || !definicoes.password.isEmpty() || loginDaSessao(definicoes)) return {};
    // With --servidor the file is never read, so the message names only the environment variable.
    if (!servidor.isEmpty())
        return QStringLiteral(
            "A variável de ambiente MODELO10_PASSWORD não está definida, e com --servidor a palavra-passe só "
            "vem dela: é provavelmente essa a causa.");
    return QStringLiteral(
               "A variável de ambiente MODELO10_PASSWORD não está definida e o ficheiro de configuração %1 "
               "não guarda nenhuma palavra-passe: é provavelmente essa a causa.")
        .arg(QDir::toNativeSeparators(caminhoConfiguracao(pastaPrograma)));
}

}  // namespace m10
