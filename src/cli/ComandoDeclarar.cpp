/*
 * Builds the declaration command's help text and runs the command. The options are read into
 * OpcoesDeclaracao, and terminarLeitura ends the call when help was asked or the options were
 * refused. Otherwise declararCli does the whole run without printing anything, and
 * relatarDeclaracao writes its outcome to the output and error streams and returns the exit
 * status. The help ends with the exit statuses this command can give, taken from the shared codes
 * in CodigoSaida.
 */
#include "cli/ComandoDeclarar.h"

#include "cli/CodigoSaida.h"
#include "cli/DeclaracaoCli.h"
#include "cli/OpcoesDeclaracao.h"
#include "cli/OpcoesLinha.h"
#include "cli/RelatoDeclaracao.h"

namespace m10 {

QString ajudaDeclarar()
{
    // The one list from opcoesDeclaracao gives both the option lines (%1) and the names of the
    // options that may be repeated (%2).
    const QList<OpcaoComando> opcoes = opcoesDeclaracao();
    return QString::fromUtf8(
               "Grava a declaração Modelo 10 do ano indicado com os funcionários das bases de dados de\n"
               "salários indicadas, pela ordem dada. Com várias bases de dados, o ficheiro tem os\n"
               "funcionários de todas. Só é gravado depois de lidas todas: se alguma falhar, nada é\n"
               "gravado e o ficheiro anterior fica como estava (uma base de dados que não é de salários\n"
               "desta aplicação é ignorada, e dita).\n"
               "\n"
               "Opções:\n"
               "%1"
               "\n"
               "Os parâmetros da empresa que não forem indicados são lidos do registo da empresa da\n"
               "primeira base de dados indicada que seja uma base de dados de salários desta aplicação; o\n"
               "resumo mostra os valores usados. Cada opção, exceto %2, só pode ser indicada uma\n"
               "vez, e nunca sem valor. A palavra-passe nunca é dada na linha de comandos: vem do\n"
               "ficheiro de configuração ou da variável de ambiente MODELO10_PASSWORD.\n"
               "\n")
               .arg(ajudaOpcoes(opcoes), textoRepetiveis(opcoes)) +
           ajudaEstadosSaida({
               {SaidaEscrito, QStringLiteral("declaração gravada")},
               {SaidaNenhumaValida,
                QStringLiteral("nada gravado: nenhuma das bases de dados é uma base de dados "
                               "de salários desta aplicação")},
               {SaidaUtilizacao, TextoComandoInvalido},
               {SaidaFalha, QStringLiteral("falha ao ligar, ler ou gravar")},
           });
}

int comandoDeclarar(const ChamadaSubcomando& chamada)
{
    const Resultado<OpcoesDeclaracao> opcoes = lerOpcoesDeclaracao(chamada.argumentos, chamada.vejaAjuda);
    // An exit status comes back only when reading ended the call, for help or a refusal. Only when
    // nothing comes back are the options known to be read, so the dereference below needs this
    // check first.
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;
    return relatarDeclaracao(declararCli(*opcoes, chamada.ambiente), chamada.saida, chamada.erros);
}

}  // namespace m10
