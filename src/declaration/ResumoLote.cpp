/*
 * Summarises a batch run. de() snapshots a ResultadoLote with its outcome counts and the employee
 * count; totais(), contagem() and cabecalho() then derive from that snapshot the figures and
 * header lines a report prints. The free functions give each company's NIF and status text for the
 * per-company lines. Amounts and employees are counted only for companies whose outcome is
 * Declarada.
 */
#include "declaration/ResumoLote.h"

#include "declaration/CampoDeclaracao.h"
#include "declaration/TextoAbreviado.h"
#include "declaration/TextoQuantidade.h"

#include <QDir>

namespace m10 {
namespace {

// Joins names with ", " into a single header value.
QString lista(const QStringList& nomes)
{
    return nomes.join(QStringLiteral(", "));
}

}  // namespace

ResumoLote ResumoLote::de(const ResultadoLote& resultado, Ano ano, const QString& pasta, QDate data)
{
    ResumoLote resumo;
    resumo.ano = ano;
    resumo.data = data;
    resumo.pasta = pasta;
    resumo.resultado = resultado;
    // The counts are taken once here, so contagem() and cabecalho() read the stored numbers rather
    // than recounting.
    resumo.declaradas = resultado.contar(EmpresaLote::Desfecho::Declarada);
    resumo.falhadas = resultado.contar(EmpresaLote::Desfecho::Falhou);
    resumo.retidas = resultado.contar(EmpresaLote::Desfecho::Retida);
    for (const EmpresaLote& empresa : resultado.empresas) {
        // Employees of failed, held-back or unreached companies are left out.
        if (empresa.desfecho == EmpresaLote::Desfecho::Declarada) resumo.funcionarios += empresa.funcionarios;
    }
    return resumo;
}

Resultado<std::array<Moeda, 4>> ResumoLote::totais() const
{
    // The array is value-initialised, so each of the four sums starts at zero.
    std::array<Moeda, 4> somas{};
    for (const EmpresaLote& empresa : resultado.empresas) {
        if (empresa.desfecho != EmpresaLote::Desfecho::Declarada) continue;
        for (std::size_t c = 0; c < somas.size(); ++c) {
            // An overflow in any column stops the whole computation: the caller gets a failure
            // naming that column rather than a partial array.
            const Resultado<Moeda> soma = somas[c].somar(empresa.totais[c]);
            if (!soma) {
                return Falha{
                    Origem::Dados,
                    QStringLiteral("A soma de %1 das empresas declaradas excede o maior montante que "
                                   "se pode escrever.")
                        .arg(tituloColuna(Colunas[c]))};
            }
            somas[c] = *soma;
        }
    }
    return somas;
}

QString ResumoLote::contagem() const
{
    QString texto = QStringLiteral("%1 empresas declaradas, %2 falharam, %3 bases de dados ignoradas")
                        .arg(declaradas)
                        .arg(falhadas)
                        .arg(resultado.ignoradas.size());
    const QStringList semEmpresa = resultado.basesSemEmpresa();
    const int naoAlcancadasEmpresas = resultado.contar(EmpresaLote::Desfecho::NaoAlcancada);
    // Why companies whose own records passed were not declared: the count
    // says so, never only the line above.
    if (!semEmpresa.isEmpty()) {
        // One database is named on its own; several are given as a count followed by the list.
        texto += semEmpresa.size() == 1
                     ? QStringLiteral("; 1 base de dados falhou antes de se saber a empresa: %1")
                           .arg(semEmpresa[0])
                     : QStringLiteral("; %1 bases de dados falharam antes de se saber a empresa: %2")
                           .arg(semEmpresa.size())
                           .arg(lista(semEmpresa));
    }
    if (retidas > 0) {
        // For held-back companies, 3 gives "por isso, 3 empresas não foram declaradas" and 1 gives
        // "1 empresa não foi".
        texto += QStringLiteral("; por isso, %1 %2 declaradas")
                     .arg(textoQuantidade(retidas, "empresa", "empresas"),
                          retidas == 1 ? QStringLiteral("não foi") : QStringLiteral("não foram"));
    }
    // Reported when the run stopped early, whether the unreached items are companies, databases or
    // both.
    if (naoAlcancadasEmpresas > 0 || !resultado.naoAlcancadas.isEmpty()) {
        texto += QStringLiteral("; interrompida: %1 empresas e %2 bases de dados não alcançadas")
                     .arg(naoAlcancadasEmpresas)
                     .arg(resultado.naoAlcancadas.size());
    }
    return texto;
}

QList<ValorCabecalhoResumo> ResumoLote::cabecalho() const
{
    // Each entry holds a label, a value, and a third text. Only the result line sets that third
    // text, to "com falhas" when any company failed or was held back.
    QList<ValorCabecalhoResumo> valores{
        {definicaoCampo(CampoDeclaracao::Ano).nome.toString(), ano.texto(), {}},
        {QStringLiteral("Data"), data.toString(QStringLiteral("dd/MM/yyyy")), {}},
        {QStringLiteral("Pasta"), QDir::toNativeSeparators(pasta), {}},
        {QStringLiteral("Resultado"), contagem(),
         falhadas + retidas > 0 ? QStringLiteral("com falhas") : QString()},
    };
    // The optional lists are added only when non-empty, so a run with none of them has exactly
    // four header lines.
    if (!resultado.ignoradas.isEmpty())
        valores.append({QStringLiteral("Bases de dados ignoradas"), lista(resultado.ignoradas), {}});
    if (!resultado.naoAlcancadas.isEmpty())
        valores.append({QStringLiteral("Bases de dados não alcançadas"), lista(resultado.naoAlcancadas), {}});
    if (!resultado.excluidas.isEmpty())
        valores.append({QStringLiteral("Bases de dados deixadas de fora"), lista(resultado.excluidas), {}});
    return valores;
}

QString nifEmpresaLote(const EmpresaLote& empresa)
{
    // A company that is not conekcida has no NIF to show, so a placeholder stands in the column.
    return empresa.conhecida() ? textoAbreviado(empresa.nif) : QStringLiteral("(sem NIF)");
}

QString situacaoEmpresaLote(const EmpresaLote& empresa)
{
    switch (empresa.desfecho) {
        case EmpresaLote::Desfecho::Declarada:
            // A declared company has no status text. The others are named by their outcome in
            // capitals, followed for failures and held-back companies by the reason.
            return {};
        case EmpresaLote::Desfecho::Falhou:
            return QStringLiteral("FALHOU: ") + empresa.razao;
        case EmpresaLote::Desfecho::NaoAlcancada:
            return QStringLiteral("NÃO ALCANÇADA");
        case EmpresaLote::Desfecho::Retida:
            return QStringLiteral("NÃO DECLARADA: ") + empresa.razao;
    }
    // Reached only for an outcome value outside the enumeration.
    return {};
}

QString tituloResumoLote()
{
    return QStringLiteral("Modelo 10 – resumo do lote");
}

}  // namespace m10
