/*
 * Gives the batch command its help text and runs it. The options are read, and a progress receiver
 * is set only when the error stream is a terminal. declararLoteCli runs inside a
 * console-interruption scope, and its stop predicate polls whether an interruption was asked for.
 * Once that scope ends, the progress line is cleared and relatarLote writes the per-company lines
 * and counts and returns the exit status.
 */
#include "cli/ComandoLote.h"

#include "cli/LoteCli.h"
#include "cli/OpcoesLinha.h"
#include "cli/OpcoesLote.h"
#include "cli/RelatoLote.h"
#include "declaration/lote/ExecucaoLote.h"
#include "platform/sistema/InterrupcaoConsola.h"

namespace m10 {

QString ajudaLote()
{
    // The same option list gives both the option lines (%1) and the names of the repeatable
    // options (%2).
    const QList<OpcaoComando> opcoes = opcoesLote();
    return QString::fromUtf8(
               "Declara cada empresa do servidor num ficheiro seu, PASTA/modelo10-ANO-NIF.txt. A empresa\n"
               "de uma base de dados é o NIF do seu registo da empresa; as bases de dados com o mesmo NIF\n"
               "formam uma só declaração, pela ordem da lista, e os quatro valores da empresa vêm desse\n"
               "registo. Cada ficheiro tem os mesmos bytes que a declaração de uma só empresa com as\n"
               "mesmas bases de dados e valores, e só é gravado depois de lidas todas as suas bases de\n"
               "dados. Uma empresa que falha (dados em falta ou diferentes entre as suas bases de dados,\n"
               "um NIF que não tem 9 algarismos, uma base de dados ocupada, danificada ou que não\n"
               "responde) não grava nada e deixa o seu ficheiro anterior como estava; as outras são\n"
               "declaradas. Mas uma base de dados que falha antes de se saber de que empresa é (sem o\n"
               "registo da empresa, ocupada ou danificada logo ao ser verificada) pode ser de qualquer\n"
               "uma, cuja declaração ficaria sem ela: enquanto houver uma assim, nenhuma empresa é\n"
               "declarada. Duas empresas cujos ficheiros são um só (uma ligação entre eles) falham.\n"
               "Os nomes das bases de dados contam tal como o servidor os mostra, com os espaços.\n"
               "\n"
               "Opções:\n"
               "%1"
               "\n"
               "Na saída, uma linha por empresa, pela ordem da lista (NIF, bases de dados, funcionários,\n"
               "os quatro totais e o ficheiro, e AVISOS: com o tipo de cada aviso; ou FALHOU: e o motivo;\n"
               "ou NÃO DECLARADA: e a base de dados de empresa desconhecida que a reteve), as bases de\n"
               "dados ignoradas e as contagens; no erro, a mensagem completa de cada falha e de cada aviso.\n"
               "Cada opção, exceto %2, só pode ser indicada uma vez, e nunca sem\n"
               "valor. A palavra-passe vem do ficheiro de configuração ou da variável de ambiente\n"
               "MODELO10_PASSWORD.\n"
               "\n"
               "Ctrl-C, ou fechar o terminal, para a execução: as consultas em curso são canceladas,\n"
               "nenhuma empresa começa depois disso, o que foi gravado fica gravado e nenhum ficheiro fica\n"
               "a meio; o resumo diz que empresas não foram alcançadas. Um segundo Ctrl-C termina o\n"
               "programa de imediato: cada ficheiro é gravado de uma só vez, por isso nenhum fica a meio,\n"
               "e um ficheiro de bloqueio que fique é retomado pela execução seguinte.\n"
               "\n")
               .arg(ajudaOpcoes(opcoes), textoRepetiveis(opcoes)) +
           ajudaEstadosSaida({
               {SaidaEscrito, QStringLiteral("todas as empresas declaradas (com ou sem avisos)")},
               {SaidaNenhumaValida,
                QStringLiteral("nada gravado: nenhuma base de dados é uma base de dados de "
                               "salários desta aplicação")},
               {SaidaUtilizacao, TextoComandoInvalido},
               {SaidaFalha,
                QStringLiteral("pelo menos uma empresa falhou, não foi declarada por causa de outra "
                               "base de dados\nou não foi alcançada (as outras foram declaradas)")},
           });
}

int comandoLote(const ChamadaSubcomando& chamada)
{
    const Resultado<OpcoesLote> opcoes = lerOpcoesLote(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> fim = terminarLeitura(opcoes, chamada)) return *fim;
    // This object is built in every case, because limpar is called after the run whether or not
    // anything was shown.
    ProgressoTerminal progresso(chamada.erros);
    ReceptorProgressoLote receptor;
    // An empty receiver means the run reports no progress. The lambda holds progresso by
    // reference, and both live until this function returns.
    if (chamada.ambiente.errosNoTerminal) receptor = [&](const ProgressoLote& p) { progresso.mostrar(p); };
    // It is declared outside the braces so the run's result outlives the interruption scope.
    LoteCli lote;
    {
        // The braces limit this object to the declararLoteCli call alone. The stop predicate
        // passed below asks InterrupcaoConsola::pedida() each time the run checks whether to go
        // on.
        const InterrupcaoConsola interrupcao;
        lote =
            declararLoteCli(*opcoes, chamada.ambiente, receptor, [] { return InterrupcaoConsola::pedida(); });
    }
    // The progress line is cleared before the report, so the report's text does not share a line
    // with the last progress shown on the error stream.
    progresso.limpar();
    return relatarLote(lote, chamada.saida, chamada.erros);
}

}  // namespace m10
