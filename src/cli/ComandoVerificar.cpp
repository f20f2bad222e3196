/*
 * Implements the file-check command. It reads the path and --estrito, then passes a callback to
 * verificarFicheiro that prints each problem or warning as soon as it is found and counts the ones
 * printed. Afterwards it subtracts those counts from the checker's totals to say how many more
 * there were. It then prints a one-line verdict and, unless the file is not a declaration at all,
 * a table of the employee count and the column totals. Errors alone decide the exit status;
 * warnings never change it.
 */
#include "cli/ComandoVerificar.h"

#include "cli/CodigoSaida.h"
#include "cli/LeituraOpcoes.h"
#include "cli/OpcoesComuns.h"
#include "cli/OpcoesLinha.h"
#include "declaration/TextoMontante.h"
#include "declaration/TextoQuantidade.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "declaration/verificacao/VerificacaoDeclaracao.h"
#include "platform/ficheiros/VerificarFicheiro.h"

namespace m10 {
namespace {

// "3 problemas e 1 aviso", either left out when there is none.
QString contagem(qint64 problemas, qint64 avisos)
{
    // For example, contagem(3, 1) joins the two phrases with " e ", while contagem(0, 0) would
    // give an empty string. Every caller here passes at least one non-zero count.
    QStringList partes;
    if (problemas > 0) partes.append(textoQuantidade(problemas, "problema", "problemas"));
    if (avisos > 0) partes.append(textoQuantidade(avisos, "aviso", "avisos"));
    return partes.join(QStringLiteral(" e "));
}

QString veredicto(const VerificacaoDeclaracao& v)
{
    // Warnings alone still give a "Sem problemas" verdict, which matches the exit status, since
    // that depends only on v.erros.
    if (v.erros == 0) {
        return v.avisos == 0 ? QStringLiteral("Sem problemas.")
                             : QStringLiteral("Sem problemas; %1.").arg(contagem(0, v.avisos));
    }
    return contagem(v.erros, v.avisos) + u'.';
}

QString resumo(const VerificacaoDeclaracao& v)
{
    const auto linha = [](const QString& rotulo, const QString& valor) {
        // The label and its colon are padded to 30 characters, so each value starts in the same
        // column.
        return (rotulo + u':').leftJustified(30) + valor + u'\n';
    };
    QString texto = linha(QStringLiteral("Funcionários (registos J02)"), QString::number(v.funcionarios));
    for (Coluna coluna : Colunas) {
        // Each amount is right-justified to 20 characters, so shorter amounts line up with their
        // euro signs in one column.
        const QString montante = textoMontante(v.totais[indiceColuna(coluna)], EstiloMontante::Alinhado);
        texto += linha(tituloColuna(coluna), montante.rightJustified(20) + QStringLiteral(" €"));
    }
    // When some J02 amounts could not be read, the sums cover only the readable records, and this
    // note says so.
    if (!v.totaisCompletos)
        texto += QStringLiteral("(somas só dos montantes dos registos J02 que se leem)\n");
    return texto;
}

}  // namespace

QString ajudaVerificar()
{
    return QString::fromUtf8(
               "Verifica um ficheiro Modelo 10 (deste programa ou de outro) e indica, linha a linha, tudo o\n"
               "que o próprio ficheiro mostra estar errado: linhas de 172 caracteres terminadas em CR LF, a\n"
               "ordem e o número dos registos, as contagens e os totais dos registos J01, J99, 006 e 999\n"
               "face aos registos J02, o ano, os NIF (9 algarismos e algarismo de controlo), o código da\n"
               "Repartição de Finanças e os montantes.\n"
               "\n"
               "Um NIF cujo algarismo de controlo não confere, um ano posterior ao da data de gravação e um\n"
               "montante negativo escrito sem o 0 antes do ponto (-.5) são avisos; com --estrito são\n"
               "problemas. Um NIF que está em dois registos J02 é sempre um aviso.\n"
               "\n"
               "São listados os primeiros %1 problemas e avisos; os restantes só são contados. Um ficheiro\n"
               "que não é de texto, ou que não começa pelo registo 001, não é verificado além do início.\n"
               "\n")
               .arg(MaximoProblemasListados) +
           ajudaEstadosSaida({
               {SaidaEscrito, QStringLiteral("nenhum problema encontrado (pode haver avisos)")},
               {SaidaUtilizacao, QStringLiteral("o ficheiro não pode ser lido, ou comando inválido")},
               {SaidaProblemas, QStringLiteral("o ficheiro tem problemas")},
           });
}

QList<OpcaoComando> opcoesVerificar()
{
    return {opcaoComum(OpcaoComum::Estrito)
                .comAjuda(QStringLiteral("Os avisos que pode haver num ficheiro gravado são problemas."))
                .naLinhaDeUso(NaLinhaDeUso::Opcional)};
}

Resultado<OpcoesVerificar> lerOpcoesVerificar(const QStringList& argumentos, const QString& vejaAjuda)
{
    // Its one argument without an option is the file; the help tells of
    // --estrito in its own words.
    const QList<OpcaoComando> opcoes = opcoesVerificar();
    // opcoesVerificar returns exactly one option, so front() is --estrito.
    const OpcaoComando& estrito = opcoes.front();
    // The 1 is passed on to analisarOpcoes as the number of arguments without an option that this
    // command takes.
    LeituraOpcoes leitura(opcoes, 1);
    if (const Estado analisadas = leitura.analisar(argumentos, vejaAjuda); !analisadas)
        return analisadas.falha();
    OpcoesVerificar lidas;
    lidas.ajuda = leitura.ajuda();
    // With --help no path is needed, so the check for a missing file is skipped.
    if (lidas.ajuda) return lidas;
    if (leitura.posicionais().isEmpty()) {
        return recusaUtilizacao(QStringLiteral("Deve indicar o ficheiro a verificar.") + u'\n' + vejaAjuda);
    }
    lidas.caminho = leitura.posicionais().first();
    lidas.estrito = leitura.indicada(estrito);
    return lidas;
}

int comandoVerificar(const ChamadaSubcomando& chamada)
{
    QTextStream& saida = chamada.saida;
    const Resultado<OpcoesVerificar> opcoes = lerOpcoesVerificar(chamada.argumentos, chamada.vejaAjuda);
    if (const std::optional<int> terminado = terminarLeitura(opcoes, chamada)) return *terminado;

    // Each problem is written as it is found; those listed are counted, to
    // say how many more there are.
    qint64 problemasListados = 0;
    qint64 avisosListados = 0;
    const Resultado<VerificacaoDeclaracao> verificacao =
        verificarFicheiro(opcoes->caminho, opcoes->estrito, [&](const ProblemaDeclaracao& p) {
            saida << "linha " << p.linha << ": " << (p.aviso ? "aviso: " : "") << p.texto << "\n";
            // The conditional chooses which counter to increment: warnings and problems are
            // tallied apart to match v.avisos and v.erros.
            ++(p.aviso ? avisosListados : problemasListados);
        });
    // A file that cannot be read is the command's to mend, as a wrong name is.
    if (!verificacao) {
        chamada.erros << verificacao.falha().descricao << "\n";
        return SaidaUtilizacao;
    }
    const VerificacaoDeclaracao& v = *verificacao;
    // The checker counts every problem, but only the first MaximoProblemasListados reach the
    // callback. The difference is what was counted but not printed.
    const qint64 problemasPorListar = v.erros - problemasListados;
    const qint64 avisosPorListar = v.avisos - avisosListados;
    if (problemasPorListar + avisosPorListar > 0)
        saida << QStringLiteral("… e mais %1.\n").arg(contagem(problemasPorListar, avisosPorListar));
    saida << veredicto(v) << "\n";
    // A file that is no declaration has nothing to sum.
    if (!v.naoEDeclaracao) saida << resumo(v);
    return v.erros == 0 ? SaidaEscrito : SaidaProblemas;
}

}  // namespace m10
