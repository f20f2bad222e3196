#include "cli/ComandoDeclarar.h"

#include "cli/CodigoSaida.h"
#include "cli/DeclaracaoCli.h"
#include "cli/OpcoesDeclaracao.h"
#include "cli/OpcoesLinha.h"
#include "cli/OpcoesPartilhadas.h"
#include "cli/RelatoDeclaracao.h"
#include "declaration/Ano.h"
#include "platform/DefinicoesLigacao.h"

namespace m10 {

QString ajudaDeclarar()
{
    return QString::fromUtf8(
               "Grava a declaração Modelo 10 do ano indicado com os funcionários das bases de dados de\n"
               "salários indicadas, pela ordem dada. Com várias bases de dados, o ficheiro tem os\n"
               "funcionários de todas.\n"
               "\n"
               "Opções:\n"
               "  --ano AAAA            Ano da declaração, de %1 a %2.\n"
               "  --ficheiro FICHEIRO   Ficheiro da declaração. Só uma declaração que já lá esteja (ou um\n"
               "                        ficheiro vazio) é substituída: um texto, um relatório, uma folha de\n"
               "                        cálculo, uma base de dados, uma pasta ou um ficheiro especial são\n"
               "                        recusados.\n"
               "  --base-dados NOME     Base de dados de uma empresa; repita a opção para declarar várias.\n"
               "  --servidor NOME       Servidor: ANFITRIAO, ANFITRIAO\\INSTANCIA ou ANFITRIAO,PORTA (SQL "
               "Server),\n"
               "                        ou sqlite:PASTA (motor embutido). Sem esta opção, o servidor, o\n"
               "                        utilizador e a palavra-passe vêm do ficheiro de configuração\n"
               "                        Viduva10.zan, na pasta do programa.\n"
               "  --utilizador NOME     Utilizador do servidor.\n"
               "%5"
               "  --tempo-limite SEGUNDOS\n"
               "                        Tempo máximo de cada consulta, de 1 a %3 segundos. Sem esta\n"
               "                        opção: TempoLimiteConsulta do ficheiro de configuração, ou %4.\n"
               "  --nif N               NIF da empresa.\n"
               "  --rep-financas C      Código da Repartição de Finanças.\n"
               "  --nif-toc N           NIF do TOC.\n"
               "  --nif-rep-legal N     NIF do Representante Legal.\n"
               "  --estrito             Um NIF que não passa a verificação do algarismo de controlo (ou um\n"
               "                        código de Repartição de Finanças que não tem 4 algarismos, ou um\n"
               "                        ano posterior ao da data de gravação) é um erro: nada é gravado. O\n"
               "                        ficheiro só é gravado depois de lidas todas as bases de dados. Sem\n"
               "                        esta opção, são só avisos.\n"
               "  --resumo FICHEIRO     Grava também o resumo de conferência da declaração, em PDF ou CSV\n"
               "                        (pela extensão: .pdf ou .csv), só quando a declaração é gravada.\n"
               "                        Só um resumo anterior deste programa é substituído.\n"
               "  -h, --help            Mostra esta ajuda.\n"
               "\n"
               "Os parâmetros da empresa que não forem indicados são lidos do registo da empresa da\n"
               "primeira base de dados indicada que seja uma base de dados de salários desta aplicação; o\n"
               "resumo mostra os valores usados. Cada opção, exceto --base-dados, só pode ser indicada uma\n"
               "vez, e nunca sem valor. A palavra-passe nunca é dada na linha de comandos: vem do\n"
               "ficheiro de configuração ou da variável de ambiente MODELO10_PASSWORD.\n"
               "\n"
               "Estado de saída:\n"
               "  0  declaração gravada\n"
               "  1  nada gravado: nenhuma das bases de dados é uma base de dados de salários desta "
               "aplicação\n"
               "  2  comando ou valores inválidos\n"
               "  3  falha ao ligar, ler ou gravar\n")
        .arg(Ano::Minimo)
        .arg(Ano::Maximo)
        .arg(TempoLimiteConsultaMaximo)
        .arg(TempoLimiteConsultaOmissao)
        .arg(ajudaOpcaoAutenticacao());
}

int comandoDeclarar(const ChamadaSubcomando& chamada)
{
    const Resultado<OpcoesDeclaracao> opcoes = lerOpcoesDeclaracao(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;
    return relatarDeclaracao(declararCli(*opcoes, chamada.ambiente), chamada.saida, chamada.erros);
}

}  // namespace m10
