#include "cli/ComandoConfigurar.h"

#include "cli/CodigoSaida.h"
#include "cli/OpcoesLinha.h"
#include "cli/OpcoesPartilhadas.h"
#include "platform/DefinicoesGuardadas.h"
#include "platform/DefinicoesLigacao.h"
#include "platform/FicheiroConfiguracao.h"
#include "platform/LoginDaSessao.h"
#include "platform/ServidorEmbutido.h"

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
        "  --servidor NOME     HOST, HOST\\INSTANCIA, HOST,PORTA ou sqlite:PASTA.\n"
        "  --utilizador NOME   Utilizador do SQL Server.\n"
        "  --autenticacao windows|sql\n"
        "                      Como se inicia sessão no SQL Server: windows (autenticação do Windows)\n"
        "                      ou sql (autenticação do SQL Server). Sem esta opção, fica a do ficheiro\n"
        "                      de configuração (sql, quando não diz nenhuma). No Windows, a\n"
        "                      autenticação do Windows é a do utilizador com sessão iniciada: não se\n"
        "                      grava utilizador nem palavra-passe. No Linux, é uma conta do domínio,\n"
        "                      --utilizador DOMINIO\\utilizador, com a sua palavra-passe.\n"
        "  -h, --help          Mostra esta ajuda.\n");
}

Resultado<OpcoesConfigurar> lerOpcoesConfigurar(const QStringList& argumentos, const QString& vejaAjuda)
{
    QCommandLineParser parser;
    const QCommandLineOption servidor(QStringLiteral("servidor"), {}, QStringLiteral("NOME"));
    const QCommandLineOption utilizador(QStringLiteral("utilizador"), {}, QStringLiteral("NOME"));
    const QCommandLineOption autenticacao = opcaoAutenticacao();
    parser.addOptions({servidor, utilizador, autenticacao});
    const Resultado<bool> ajuda = analisarSubcomando(parser, argumentos, vejaAjuda);
    if (!ajuda) return ajuda.falha();
    OpcoesConfigurar lidas;
    lidas.ajuda = *ajuda;
    if (lidas.ajuda) return lidas;
    lidas.servidor = parser.value(servidor);
    if (lidas.servidor.isEmpty())
        return Falha{Origem::Utilizacao, QStringLiteral("Deve indicar o servidor (--servidor).")};
    lidas.utilizador = parser.value(utilizador);
    const auto modo = lerOpcaoAutenticacao(parser, autenticacao);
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
