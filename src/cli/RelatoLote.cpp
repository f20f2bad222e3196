/*
 * Reports a finished batch and shows its progress on a terminal. relatarLote writes one line per
 * company to the output stream. It sends each failure or set of warnings, under the company's NIF
 * or database names, to the error stream. It then lists the ignored, unreached and excluded
 * databases and the counts. The counts and a few flags choose the exit status. ProgressoTerminal
 * rewrites a single line on the error stream, and limpar must run before other text follows on it.
 */
#include "cli/RelatoLote.h"

#include "cli/CodigoSaida.h"
#include "declaration/TextoMontante.h"
#include "declaration/TextoQuantidade.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"
#include "declaration/lote/ResumoLote.h"

#include <QDir>

namespace m10 {
namespace {

const QString Separador = QStringLiteral(" | ");

// A company that was not declared gets its NIF, its databases and its situation. A declared one
// also gets its employee count, one total per column, its file and any warnings.
QString linhaEmpresa(const EmpresaLote& empresa)
{
    QStringList partes{nifEmpresaLote(empresa), empresa.bases.join(QStringLiteral(", "))};
    if (empresa.desfecho != EmpresaLote::Desfecho::Declarada) {
        partes.append(situacaoEmpresaLote(empresa));
        return partes.join(Separador);
    }
    partes.append(textoQuantidade(empresa.funcionarios, "funcionário", "funcionários"));
    // empresa.totais is indexed in the same order as Colunas.
    for (std::size_t c = 0; c < Colunas.size(); ++c) {
        partes.append(tituloColuna(Colunas[c]) + u' ' +
                      textoMontante(empresa.totais[c], EstiloMontante::Texto) + SufixoEuro);
    }
    partes.append(QDir::toNativeSeparators(empresa.ficheiro));
    // Written all the same: the line must not read as a clean one.
    if (const QString avisos = avisosEmpresaLote(empresa); !avisos.isEmpty())
        partes.append(QStringLiteral("AVISOS: ") + avisos);
    return partes.join(Separador);
}

// Whose a message on standard error is.
QString dono(const EmpresaLote& empresa)
{
    const QString bases = empresa.bases.join(QStringLiteral(", "));
    return empresa.conhecida() ? QStringLiteral("NIF %1 (%2):").arg(nifEmpresaLote(empresa), bases)
                               : QStringLiteral("Base de dados %1:").arg(bases);
}

}  // namespace

int relatarLote(const LoteCli& lote, QTextStream& saida, QTextStream& erros)
{
    if (lote.paragem) {
        erros << lote.paragem->descricao << "\n";
        return codigoSaida(*lote.paragem);
    }
    const ResultadoLote& resultado = lote.resultado;
    // Without the pasta and date it needs for the report: the counts are the same.
    const ResumoLote resumo = ResumoLote::de(resultado, {}, {}, {});

    for (const EmpresaLote& empresa : resultado.empresas) {
        // Failed and withheld companies show their failure; others show only their warnings, if
        // any. Every company still gets its line on the output stream.
        if (empresa.desfecho == EmpresaLote::Desfecho::Falhou ||
            empresa.desfecho == EmpresaLote::Desfecho::Retida)
            erros << dono(empresa) << "\n" << empresa.falha.descricao << "\n";
        else if (!empresa.avisos.vazio())
            erros << dono(empresa) << "\n" << empresa.avisos.texto() << "\n";
        saida << linhaEmpresa(empresa) << "\n";
    }
    if (!resultado.ignoradas.isEmpty()) {
        saida << "Bases de dados ignoradas: " << textoBasesIgnoradas(resultado.ignoradas) << "\n";
    }
    if (!resultado.naoAlcancadas.isEmpty()) {
        saida << "Bases de dados não alcançadas (a execução foi interrompida): "
              << resultado.naoAlcancadas.join(QStringLiteral(", ")) << "\n";
    }
    if (!resultado.excluidas.isEmpty()) {
        saida << "Bases de dados deixadas de fora (--excluir): "
              << resultado.excluidas.join(QStringLiteral(", ")) << "\n";
    }
    saida << resumo.contagem() << "\n";

    int estado = SaidaEscrito;
    // Any failed or withheld company, an incomplete result or an interruption gives SaidaFalha
    // even when others were declared: 3 declared and 1 failed gives SaidaFalha. Only with none of
    // these does zero declared give SaidaNenhumaValida.
    if (resumo.falhadas > 0 || resumo.retidas > 0 || resultado.incompleto || lote.interrompida)
        estado = SaidaFalha;
    else if (resumo.declaradas == 0)
        estado = SaidaNenhumaValida;
    if (lote.resumoGravado) {
        if (*lote.resumoGravado) {
            saida << "Resumo do lote: " << QDir::toNativeSeparators(lote.resumo) << "\n";
        } else {
            erros << "O resumo do lote não foi gravado. " << lote.resumoGravado->falha().descricao << "\n";
            // A report that was not saved fails the run even when every company was declared.
            estado = SaidaFalha;
        }
    }
    return estado;
}

void ProgressoTerminal::mostrar(const ProgressoLote& progresso)
{
    const QString texto =
        QStringLiteral("[%1/%2] %3 %4…")
            .arg(progresso.posicao)
            .arg(progresso.total)
            .arg(progresso.fase == ProgressoLote::Fase::Verificacao ? QStringLiteral("a verificar")
                                                                    : QStringLiteral("a declarar"),
                 progresso.nome.left(60));
    // The carriage return goes back to the line's start. Padding to the widest text shown so far
    // covers what a longer earlier text left: after 40 characters, a 35-character text gets 5
    // spaces.
    erros_ << '\r' << texto.leftJustified(largura_);
    erros_.flush();
    // Only grows between calls to limpar, so it always covers everything now on the line.
    largura_ = std::max(largura_, texto.size());
}

void ProgressoTerminal::limpar()
{
    // Nothing has been shown since the last clearing, so the line is left as it is.
    if (largura_ == 0) return;
    // Spaces over the whole width, then back to the start, so the next output begins on a blank
    // line.
    erros_ << '\r' << QString(largura_, u' ') << '\r';
    erros_.flush();
    largura_ = 0;
}

}  // namespace m10
