/*
 * Writes what a command-line declaration came to and chooses the exit status. A stop reported
 * before any result wins. Otherwise the run's message always goes to the error stream, and the
 * outcome picks the status, the summary and, for a finished declaration, whether the report was
 * written.
 */
#include "cli/RelatoDeclaracao.h"

#include "cli/CodigoSaida.h"
#include "cli/SumarioDeclaracao.h"

#include <QDir>

namespace m10 {
namespace {

int relatarResumo(const DeclaracaoCli& declaracao, QTextStream& saida, QTextStream& erros)
{
    // No report was asked for, so the declaration's success stands.
    if (!declaracao.resumoGravado) return SaidaEscrito;
    // The declaration is already written, but a report that failed turns the exit status into
    // SaidaFalha.
    if (!*declaracao.resumoGravado) {
        erros << "O resumo de conferência não foi gravado. " << declaracao.resumoGravado->falha().descricao
              << "\n";
        return SaidaFalha;
    }
    // The label is padded to 26 columns, the width resumoDeclaracao gives its labels, so the path
    // lines up with the summary above it.
    saida << QStringLiteral("Resumo de conferência:").leftJustified(26)
          << QDir::toNativeSeparators(declaracao.resumo) << "\n";
    return SaidaEscrito;
}

}  // namespace

int relatarDeclaracao(const DeclaracaoCli& declaracao, QTextStream& saida, QTextStream& erros)
{
    if (declaracao.paragem) {
        erros << declaracao.paragem->descricao << "\n";
        // The stop's origin chooses the status.
        return codigoSaida(*declaracao.paragem);
    }
    const ResultadoDeclaracao& resultado = declaracao.resultado;
    erros << resultado.mensagem() << "\n";
    switch (resultado.desfecho) {
        case ResultadoDeclaracao::Desfecho::Concluida:
            if (!resultado.avisos.vazio()) erros << resultado.avisos.texto() << "\n";
            saida << resumoDeclaracao(declaracao.dados, declaracao.totais, resultado);
            return relatarResumo(declaracao, saida, erros);
        case ResultadoDeclaracao::Desfecho::NenhumaValida:
            return SaidaNenhumaValida;
        case ResultadoDeclaracao::Desfecho::NadaEscolhido:
        case ResultadoDeclaracao::Desfecho::ParametrosEmFalta:
            return SaidaUtilizacao;
        case ResultadoDeclaracao::Desfecho::Falhou:
        case ResultadoDeclaracao::Desfecho::FicheiroRecusado:
            return SaidaFalha;
    }
    // Reached only by a value outside the cases listed.
    return SaidaFalha;
}

}  // namespace m10
