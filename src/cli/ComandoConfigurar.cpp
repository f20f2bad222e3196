/*
 * Reads and runs the configurar command, which writes the server, login and authentication into
 * the settings file beside the program without trying the connection. lerOpcoesConfigurar checks
 * the options. comandoConfigurar stores an embedded engine's folder as an absolute path and takes
 * the authentication from the options, or else from the file. For a login that is not the
 * session's own, it picks the password with escolherPassword before saving. Failures go to the
 * error stream with status 3; the saved server and any note about the password go to standard
 * output.
 */
#include "cli/ComandoConfigurar.h"

#include "cli/AmbienteCli.h"
#include "cli/CodigoSaida.h"
#include "cli/LeituraOpcoes.h"
#include "cli/OpcoesComuns.h"
#include "cli/OpcoesLinha.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/DefinicoesLigacao.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/LoginDaSessao.h"
#include "platform/motores/ServidorEmbutido.h"

#include <QDir>

namespace m10 {
namespace {

// The window may be started from any folder: an embedded engine's folder is
// stored whole, as the user would write it.
QString servidorAGuardar(const QString& servidor)
{
    // Any other server is stored as typed; an embedded one becomes the prefix plus its folder,
    // made absolute against the current folder and written with native separators.
    if (!servidorEmbutido(servidor)) return servidor;
    return PrefixoEmbutido.toString() +
           QDir::toNativeSeparators(QDir(pastaEmbutida(servidor)).absolutePath());
}

OpcaoComando opcaoSemPalavraPasse()
{
    // Has no value name: only its presence is read.
    return {QStringLiteral("sem-palavra-passe"), QString(),
            QStringLiteral("Apaga a palavra-passe guardada (sem esta opção, nunca é apagada)."), false,
            NaLinhaDeUso::Opcional};
}

struct PasswordAGuardar {
    QString password;
    QString nota;  // what the clerk is told of it, when it was not given
};

// A stored password is never erased unasked: the variable, else a person at
// a terminal, else the stored one when it is the same server's and user's.
PasswordAGuardar escolherPassword(const OpcoesConfigurar& opcoes, const DefinicoesLigacao& novas,
                                  const FicheiroConfiguracao& ficheiro, const AmbienteCli& ambiente)
{
    // Order of precedence: erasing wins over everything, then the variable, even an empty one,
    // since only whether it is set counts.
    if (opcoes.semPalavraPasse)
        return PasswordAGuardar{QString(), QStringLiteral("A palavra-passe foi apagada.")};
    if (ambiente.passwordAmbiente) return PasswordAGuardar{*ambiente.passwordAmbiente, QString()};
    // The embedded engine takes no login.
    if (servidorEmbutido(novas.servidor)) return PasswordAGuardar{};
    // One that cannot be read or opened here is no password to keep.
    const Resultado<DefinicoesLigacao> guardadas = lerLoginGuardado(ficheiro);
    // The stored password is kept only when it is not empty and both server and user match,
    // ignoring case; a file that cannot be read counts as no match.
    const bool mesmoLogin = guardadas && !guardadas->password.isEmpty() &&
                            guardadas->servidor.compare(novas.servidor, Qt::CaseInsensitive) == 0 &&
                            guardadas->utilizador.compare(novas.utilizador, Qt::CaseInsensitive) == 0;
    // mantida's password is empty when the logins differ, but mantida is only returned when
    // mesmoLogin holds.
    const PasswordAGuardar mantida{mesmoLogin ? guardadas->password : QString(),
                                   QStringLiteral("A palavra-passe guardada foi mantida.")};
    // With no prompt, or when the prompt returns nothing because no one is at a terminal, control
    // falls through to the stored password or to none.
    if (ambiente.perguntarPassword) {
        // E.g. user sa gives "Palavra-passe de sa: "; an empty user drops the " de" part entirely.
        const QString deQuem =
            novas.utilizador.isEmpty() ? QString() : QStringLiteral(" de %1").arg(novas.utilizador);
        const std::optional<QString> escrita = ambiente.perguntarPassword(
            mesmoLogin ? QStringLiteral("Palavra-passe%1 (Enter mantém a guardada): ").arg(deQuem)
                       : QStringLiteral("Palavra-passe%1: ").arg(deQuem));
        // An empty answer (Enter) keeps the stored password only for the same login; otherwise
        // whatever was typed, even an empty one, is saved with no note.
        if (escrita)
            return escrita->isEmpty() && mesmoLogin ? mantida : PasswordAGuardar{*escrita, QString()};
    }
    // With nobody to ask, the stored password is kept only for the same login.
    if (mesmoLogin) return mantida;
    // Otherwise an empty password is saved, with a note on how to give one.
    return PasswordAGuardar{
        QString(), QStringLiteral("Não foi gravada nenhuma palavra-passe: para a gravar, defina a variável "
                                  "MODELO10_PASSWORD ou corra este comando num terminal.")};
}

}  // namespace

// The server and the login, as the declaration takes them, in words of what is stored.
QList<OpcaoComando> opcoesConfigurar()
{
    // Only the server is marked required in the usage line; the reader enforces that with its own
    // refusal.
    return {
        opcaoComum(OpcaoComum::Servidor)
            .comAjuda(QStringLiteral("Servidor: %1.").arg(FormasServidor))
            .naLinhaDeUso(NaLinhaDeUso::Obrigatoria),
        opcaoComum(OpcaoComum::Utilizador).naLinhaDeUso(NaLinhaDeUso::Opcional),
        opcaoComum(OpcaoComum::Autenticacao)
            .naLinhaDeUso(NaLinhaDeUso::Opcional)
            .comAjuda(
                QString::fromUtf8("Como se inicia sessão no SQL Server: windows (autenticação do Windows)\n"
                                  "ou sql (autenticação do SQL Server). Sem esta opção, fica a do ficheiro\n"
                                  "de configuração (sql, quando não diz nenhuma). No Windows, a\n"
                                  "autenticação do Windows é a do utilizador com sessão iniciada: não se\n"
                                  "grava utilizador nem palavra-passe. No Linux, sem --utilizador, é o\n"
                                  "bilhete Kerberos da sessão (obtido com kinit), e também não se grava\n"
                                  "palavra-passe; com --utilizador DOMINIO\\utilizador, essa conta do\n"
                                  "domínio, com a sua palavra-passe.")),
        opcaoSemPalavraPasse(),
    };
}

QString ajudaConfigurar()
{
    return QString::fromUtf8(
               "Grava o servidor e o utilizador no ficheiro de configuração ao lado do programa, como o\n"
               "primeiro arranque do Modelo 10 faz, para que a janela abra logo com esse servidor. A\n"
               "palavra-passe vem da variável de ambiente MODELO10_PASSWORD; sem ela, é pedida no\n"
               "terminal, sem aparecer no ecrã (Enter mantém a guardada). Sem a variável nem terminal, a\n"
               "palavra-passe guardada fica, se o servidor e o utilizador são os mesmos. A ligação não é\n"
               "verificada. No Windows a palavra-passe fica protegida com a chave do utilizador do\n"
               "Windows: só esse utilizador, neste computador, a consegue ler.\n"
               "\n"
               "Opções:\n"
               "%1")
        .arg(ajudaOpcoes(opcoesConfigurar()));
}

// Unlike the declaration, an empty --utilizador is taken: it stores no name.
Resultado<OpcoesConfigurar> lerOpcoesConfigurar(const QStringList& argumentos, const QString& vejaAjuda)
{
    LeituraOpcoes leitura(opcoesConfigurar());
    if (const Estado analisadas = leitura.analisar(argumentos, vejaAjuda); !analisadas)
        return analisadas.falha();
    OpcoesConfigurar lidas;
    lidas.ajuda = leitura.ajuda();
    if (lidas.ajuda) return lidas;
    lidas.servidor = leitura.valor(opcaoComum(OpcaoComum::Servidor));
    if (lidas.servidor.isEmpty())
        return recusaUtilizacao(QStringLiteral("Deve indicar o servidor (--servidor)."));
    lidas.utilizador = leitura.valor(opcaoComum(OpcaoComum::Utilizador));
    // An invalid value is returned as its failure. When the option is absent the mode stays unset,
    // and comandoConfigurar then takes the file's.
    const auto modo = lerOpcaoAutenticacao(leitura);
    if (!modo) return modo.falha();
    lidas.autenticacao = *modo;
    lidas.semPalavraPasse = leitura.indicada(opcaoSemPalavraPasse());
    return lidas;
}

int comandoConfigurar(const ChamadaSubcomando& chamada)
{
    QTextStream& saida = chamada.saida;
    QTextStream& erros = chamada.erros;
    const Resultado<OpcoesConfigurar> opcoes = lerOpcoesConfigurar(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;

    // The file lies in the program's folder as given by the environment, so a caller's own
    // AmbienteCli decides where it is written.
    const QString caminho = caminhoConfiguracao(chamada.ambiente.pastaPrograma);
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    DefinicoesLigacao definicoes;
    definicoes.servidor = servidorAGuardar(opcoes->servidor);
    definicoes.utilizador = opcoes->utilizador;
    if (opcoes->autenticacao) {
        definicoes.autenticacao = *opcoes->autenticacao;
    } else {
        // If the stored mode cannot be read, nothing is saved and the command ends with status 3.
        const Resultado<ModoAutenticacao> guardada = lerAutenticacaoGuardada(ficheiro);
        if (!guardada) {
            erros << guardada.falha().descricao << "\n";
            return SaidaFalha;
        }
        definicoes.autenticacao = *guardada;
    }
    // The session's own login: no name or password to keep.
    QString nota;
    // A session login stores no user or password, so nothing is asked and no note is given.
    if (loginDaSessao(definicoes)) {
        definicoes = semContaDigitada(definicoes);
    } else {
        const PasswordAGuardar password = escolherPassword(*opcoes, definicoes, ficheiro, chamada.ambiente);
        definicoes.password = password.password;
        nota = password.nota;
    }
    // A failed save is status 3, and no note is shown.
    if (const Estado gravado = guardarDefinicoes(ficheiro, definicoes); !gravado) {
        erros << gravado.falha().descricao << "\n";
        return SaidaFalha;
    }
    saida << "Configuração gravada em " << QDir::toNativeSeparators(caminho) << ": servidor "
          << definicoes.servidor
          << (definicoes.autenticacao == ModoAutenticacao::Windows ? ", autenticação do Windows"
                                                                   : ", autenticação do SQL Server")
          << ".\n";
    // A note appears only when the password was erased, kept from the file, or left unsaved.
    if (!nota.isEmpty()) saida << nota << "\n";
    return SaidaEscrito;
}

}  // namespace m10
