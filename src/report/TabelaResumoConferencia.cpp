/*
 * Turns a ResumoConferencia into the TabelaResumo that its PDF and CSV are drawn from. The columns
 * are register, employee number and tax number, then one amount column per entry of Colunas, then
 * a warning column. When nifValido is false, a line's tax number cell and its warning cell both
 * carry an Aviso mark. The totals row keeps the same column count, using blank cells.
 */
#include "report/TabelaResumoConferencia.h"

#include "declaration/TextoQuantidade.h"
#include "declaration/verificacao/AvisosNif.h"

namespace m10 {
namespace {

// An employee number or tax number read from the payroll may be of any length.
constexpr qreal LarguraNumeros = 30;

}  // namespace

TabelaResumo tabelaResumoConferencia(const ResumoConferencia& resumo)
{
    TabelaResumo tabela;
    tabela.titulo = tituloResumoConferencia();
    tabela.cabecalho = resumo.cabecalho();
    using C = ColunaResumo;
    using X = CelulaResumo;
    // Only the register column has a shorter page title; the two number columns are cut at
    // LarguraNumeros mm on the page.
    tabela.colunas = {C(QStringLiteral("Registo J02"), true, 0, QStringLiteral("Registo")),
                      C(TituloNumeroFuncionario, false, LarguraNumeros),
                      C(TituloNifFuncionario, false, LarguraNumeros)};
    for (Coluna c : Colunas) tabela.colunas.append(C(tituloColuna(c), true));
    tabela.colunas.append(C(TituloAviso));

    for (const LinhaResumoConferencia& l : resumo.linhas) {
        // One mark serves both cells, so an invalid number and its warning stand out together.
        const MarcaCelula marca = l.nifValido ? MarcaCelula::Nenhuma : MarcaCelula::Aviso;
        QList<X> celulas{X(QString::number(l.slot)), X(l.numero), X(l.nif, marca)};
        for (const Moeda& m : l.montantes) celulas.append(X(m));
        celulas.append(X(l.nifValido ? QString() : TextoNifInvalido, marca));
        tabela.linhas.append(celulas);
    }
    tabela.totais = {X(RotuloTotais), X(), X()};
    for (const Moeda& m : resumo.totais) tabela.totais.append(X(m));
    tabela.totais.append(X());
    // The page label spans the three identity columns, which are left empty in totais after the
    // label.
    tabela.colunasRotuloTotais = 3;
    tabela.rotuloTotaisPagina = QStringLiteral("%1 (%2)").arg(
        RotuloTotais, textoQuantidade(resumo.linhas.size(), "funcionário", "funcionários"));
    tabela.rodape = QStringLiteral("Modelo 10 · ano %1 · NIF %2").arg(resumo.ano.texto(), resumo.nif);
    return tabela;
}

}  // namespace m10
