#include "cli/ComandoConfigurar.h"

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
    if (!servidorEmbutido(servidor)) return servidor;
    return PrefixoEmbutido.toString() +
           QDir::toNativeSeparators(QDir(pastaEmbutida(servidor)).absolutePath());
}

// The server and the login, as the declaration takes them, in words of what is stored.
QList<OpcaoComando> opcoesConfigurar()
{
    return {
        opcaoComum(OpcaoComum::Servidor)
            .comAjuda(QStringLiteral("HOST, HOST\\INSTANCIA, HOST,PORTA ou sqlite:PASTA.")),
        opcaoComum(OpcaoComum::Utilizador).comAjuda(QStringLiteral("Utilizador do SQL Server.")),
        opcaoComum(OpcaoComum::Autenticacao)
            .comAjuda(
                QString::fromUtf8("Como se inicia sessão no SQL Server: windows (autenticação do Windows)\n"
                                  "ou sql (autenticação do SQL Server). Sem esta opção, fica a do ficheiro\n"
                                  "de configuração (sql, quando não diz nenhuma). No Windows, a\n"
                                  "autenticação do Windows é a do utilizador com sessão iniciada: não se\n"
                                  "grava utilizador nem palavra-passe. No Linux, é uma conta do domínio,\n"
                                  "--utilizador DOMINIO\\utilizador, com a sua palavra-passe.")),
    };
}

}  // namespace

QString ajudaConfigurar()
{
    return QString::fromUtf8(
               "Grava o servidor e o utilizador no ficheiro de configuração ao lado do programa, como o\n"
               "primeiro arranque do Modelo 10 faz, para que a janela abra logo com esse servidor. A\n"
               "palavra-passe vem da variável de ambiente MODELO10_PASSWORD (vazia quando não existe). A\n"
               "ligação não é verificada. No Windows a palavra-passe fica protegida com a chave do\n"
               "utilizador do Windows: só esse utilizador, neste computador, a consegue ler.\n"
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
        return Falha{Origem::Utilizacao, QStringLiteral("Deve indicar o servidor (--servidor).")};
    lidas.utilizador = leitura.valor(opcaoComum(OpcaoComum::Utilizador));
    const auto modo = lerOpcaoAutenticacao(leitura);
    if (!modo) return modo.falha();
    lidas.autenticacao = *modo;
    return lidas;
}

int comandoConfigurar(const ChamadaSubcomando& chamada)
{
    QTextStream& saida = chamada.saida;
    QTextStream& erros = chamada.erros;
    const Resultado<OpcoesConfigurar> opcoes = lerOpcoesConfigurar(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;

    const QString caminho = caminhoConfiguracao(chamada.ambiente.pastaPrograma);
    FicheiroConfiguracao ficheiro;
    ficheiro.DefinirFicheiro(caminho);
    DefinicoesLigacao definicoes{servidorAGuardar(opcoes->servidor), opcoes->utilizador,
                                 chamada.ambiente.passwordAmbiente.value_or(QString())};
    if (opcoes->autenticacao) {
        definicoes.autenticacao = *opcoes->autenticacao;
    } else {
        const Resultado<ModoAutenticacao> guardada = lerAutenticacaoGuardada(ficheiro);
        if (!guardada) {
            erros << guardada.falha().descricao << "\n";
            return SaidaFalha;
        }
        definicoes.autenticacao = *guardada;
    }
    // The signed-in Windows user's login: no name or password to keep.
    if (loginDaSessao(definicoes)) definicoes.utilizador = definicoes.password = QString();
    if (const Estado gravado = guardarDefinicoes(ficheiro, definicoes); !gravado) {
        erros << gravado.falha().descricao << "\n";
        return SaidaFalha;
    }
    saida << "Configuração gravada em " << QDir::toNativeSeparators(caminho) << ": servidor "
          << definicoes.servidor
          << (definicoes.autenticacao == ModoAutenticacao::Windows ? ", autenticação do Windows"
                                                                   : ", autenticação do SQL Server")
          << ".\n";
    return SaidaEscrito;
}

}  // namespace m10
