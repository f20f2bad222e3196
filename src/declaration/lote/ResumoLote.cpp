/*
 * Turns a batch's result into the counts, totals and lines people read. de copies the result and
 * takes the declared, failed and held counts once; totais sums the four columns of the declared
 * companies alone, failing on overflow; contagem and avisoContagem build the "Resultado" value
 * that cabecalho places after year, date and folder. The free functions give each company's cells
 * on its line, and the count of companies not reached is recomputed from the copied result
 * wherever it is needed.
 */
#include "declaration/lote/ResumoLote.h"

#include "declaration/TextoAbreviado.h"
#include "declaration/TextoQuantidade.h"
#include "declaration/ficheiro/CampoDeclaracao.h"

#include <QDir>

namespace m10 {
namespace {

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
    resumo.declaradas = resultado.contar(EmpresaLote::Desfecho::Declarada);
    resumo.falhadas = resultado.contar(EmpresaLote::Desfecho::Falhou);
    resumo.retidas = resultado.contar(EmpresaLote::Desfecho::Retida);
    for (const EmpresaLote& empresa : resultado.empresas) {
        if (empresa.desfecho != EmpresaLote::Desfecho::Declarada) continue;
        resumo.funcionarios += empresa.funcionarios;
        // A company counts once in comAvisos however many warnings it holds, and only when
        // declared: warnings of a company that failed are never counted.
        if (!empresa.avisos.vazio()) ++resumo.comAvisos;
    }
    return resumo;
}

Resultado<std::array<Moeda, 4>> ResumoLote::totais() const
{
    std::array<Moeda, 4> somas{};
    for (const EmpresaLote& empresa : resultado.empresas) {
        if (empresa.desfecho != EmpresaLote::Desfecho::Declarada) continue;
        for (std::size_t c = 0; c < somas.size(); ++c) {
            // somar reports overflow as a failure; one column leaving the range drops the whole
            // sum, so no partial totals are ever returned.
            const Resultado<Moeda> soma = somas[c].somar(empresa.totais[c]);
            if (!soma) {
                return Falha{
                    Origem::Dados,
                    QStringLiteral("A soma de %1 das empresas declaradas excede o maior montante que "
                                   "se pode escrever.")
                        .arg(tituloColuna(Colunas[c]))};
            }
            // Assigned only after the sum succeeded, so somas holds valid amounts at every step.
            somas[c] = *soma;
        }
    }
    return somas;
}

QString ResumoLote::contagem() const
{
    // The declared, failed and ignored counts are always present; the warnings part only when some
    // declared company has warnings.
    QStringList partes{textoQuantidade(declaradas, "empresa declarada", "empresas declaradas")};
    if (comAvisos > 0) partes.append(QStringLiteral("%1 com avisos").arg(comAvisos));
    partes.append(textoQuantidade(falhadas, "falhou", "falharam"));
    partes.append(
        textoQuantidade(resultado.ignoradas.size(), "base de dados ignorada", "bases de dados ignoradas"));
    QString texto = partes.join(QStringLiteral(", "));
    const QStringList semEmpresa = resultado.basesSemEmpresa();
    // Not stored by de, so it is counted here from the companies themselves.
    const int naoAlcancadasEmpresas = resultado.contar(EmpresaLote::Desfecho::NaoAlcancada);
    // Why companies whose own records passed were not declared: the count
    // says so, never only the line above.
    if (!semEmpresa.isEmpty()) {
        // Example: two unknown databases A and B give "; 2 bases de dados falharam antes de se
        // saber a empresa: A, B", assuming textoQuantidade puts the count before the plural.
        texto +=
            QStringLiteral("; %1 antes de se saber a empresa: %2")
                .arg(textoQuantidade(semEmpresa.size(), "base de dados falhou", "bases de dados falharam"),
                     lista(semEmpresa));
    }
    if (retidas > 0) {
        texto += QStringLiteral("; por isso, %1 %2 declaradas")
                     .arg(textoQuantidade(retidas, "empresa", "empresas"),
                          retidas == 1 ? QStringLiteral("não foi") : QStringLiteral("não foram"));
    }
    // Either a company or a database not reached marks the run as interrupted; both counts are
    // then shown, even when one is zero.
    if (naoAlcancadasEmpresas > 0 || !resultado.naoAlcancadas.isEmpty()) {
        texto += QStringLiteral("; interrompida: %1 e %2 não alcançadas")
                     .arg(textoQuantidade(naoAlcancadasEmpresas, "empresa", "empresas"),
                          textoQuantidade(resultado.naoAlcancadas.size(), "base de dados", "bases de dados"));
    }
    return texto;
}

QString ResumoLote::avisoContagem() const
{
    // A held company counts as a failure here, though none of its own records failed, because it
    // was not declared.
    const bool comFalhas = falhadas + retidas > 0;
    if (comFalhas && comAvisos > 0) return QStringLiteral("com falhas e avisos");
    if (comFalhas) return QStringLiteral("com falhas");
    if (comAvisos > 0) return QStringLiteral("com avisos");
    return {};
}

QList<ValorCabecalhoResumo> ResumoLote::cabecalho() const
{
    // Year, date, folder and result always come first in this order; only the result row carries
    // an emphasis.
    QList<ValorCabecalhoResumo> valores{
        {definicaoCampo(CampoDeclaracao::Ano).nome.toString(), ano.texto(), {}},
        {QStringLiteral("Data"), data.toString(QStringLiteral("dd/MM/yyyy")), {}},
        {QStringLiteral("Pasta"), QDir::toNativeSeparators(pasta), {}},
        {QStringLiteral("Resultado"), contagem(), avisoContagem()},
    };
    // Each list of databases is a row only when it has something in it.
    if (!resultado.ignoradas.isEmpty())
        valores.append(
            {QStringLiteral("Bases de dados ignoradas"), textoBasesIgnoradas(resultado.ignoradas), {}});
    if (!resultado.naoAlcancadas.isEmpty())
        valores.append({QStringLiteral("Bases de dados não alcançadas"), lista(resultado.naoAlcancadas), {}});
    if (!resultado.excluidas.isEmpty())
        valores.append({QStringLiteral("Bases de dados deixadas de fora"), lista(resultado.excluidas), {}});
    return valores;
}

QString nifEmpresaLote(const EmpresaLote& empresa)
{
    // An unknown company has an empty nif, so a fixed placeholder stands in for it.
    return empresa.conhecida() ? textoAbreviado(empresa.nif) : QStringLiteral("(sem NIF)");
}

QString situacaoEmpresaLote(const EmpresaLote& empresa)
{
    switch (empresa.desfecho) {
        case EmpresaLote::Desfecho::Declarada:
            return {};
        case EmpresaLote::Desfecho::Falhou:
            return QStringLiteral("FALHOU: ") + empresa.razao;
        case EmpresaLote::Desfecho::NaoAlcancada:
            return QStringLiteral("NÃO ALCANÇADA");
        case EmpresaLote::Desfecho::Retida:
            return QStringLiteral("NÃO DECLARADA: ") + empresa.razao;
    }
    // Reached only for a value outside the four enumerators, since each case returns.
    return {};
}

QString avisosEmpresaLote(const EmpresaLote& empresa)
{
    // A company not declared had no file written, so its warnings are not shown.
    return empresa.desfecho == EmpresaLote::Desfecho::Declarada ? empresa.avisos.tipos() : QString();
}

QString mensagemEmpresaLote(const EmpresaLote& empresa)
{
    switch (empresa.desfecho) {
        case EmpresaLote::Desfecho::Declarada:
            // A declared company without warnings gives an empty message.
            return empresa.avisos.vazio() ? QString() : empresa.avisos.texto();
        case EmpresaLote::Desfecho::Falhou:
        case EmpresaLote::Desfecho::Retida:
            // Both failed and held companies carry a whole Falha, so its description is the
            // message.
            return empresa.falha.descricao;
        case EmpresaLote::Desfecho::NaoAlcancada:
            return QStringLiteral(
                "A execução foi interrompida antes de esta empresa ser declarada: nada foi gravado para "
                "ela.");
    }
    return {};
}

QString textoBasesIgnoradas(const QStringList& bases)
{
    // The explanation is singular for exactly one database, plural otherwise, including none.
    return QStringLiteral("%1 (%2)").arg(
        lista(bases), bases.size() == 1 ? QStringLiteral("não é uma base de dados de salários "
                                                         "deste programa")
                                        : QStringLiteral("não são bases de dados de salários "
                                                         "deste programa"));
}

QString tituloResumoLote()
{
    return QStringLiteral("Modelo 10 – resumo do lote");
}

}  // namespace m10
