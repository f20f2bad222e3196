#include "support/BasePagamentos.h"

#include "sample/BaseSqlite.h"

namespace m10::teste {
namespace {

void aplicarTipos(QList<TabelaBase>& tabelas, const QMap<QString, QString>& tipos)
{
    for (auto it = tipos.cbegin(); it != tipos.cend(); ++it) {
        const QString tabela = it.key().section(u'.', 0, 0);
        const QString coluna = it.key().section(u'.', 1);
        TabelaBase* encontrada = procurarTabela(tabelas, tabela);
        if (!encontrada) continue;
        for (ColunaTabela& c : encontrada->colunas) {
            if (c.nome.compare(coluna, Qt::CaseInsensitive) == 0) c.tipo = it.value();
        }
    }
}

}  // namespace

Estado criarBasePagamentos(const QString& caminho, const BasePagamentos& base)
{
    QList<TabelaBase> tabelas = tabelasPagamentos();
    aplicarTipos(tabelas, base.tipos);

    // Column order as in tabelasPagamentos().
    TabelaBase* mov = procurarTabela(tabelas, QStringLiteral("MOV"));
    for (const LinhaMov& m : base.mov) {
        mov->linhas.append(
            {m.ano, m.mes, m.nfunc, m.cdalt, QStringLiteral("Movimento"), QVariant(), m.valbrut});
    }
    TabelaBase* func1 = procurarTabela(tabelas, QStringLiteral("FUNC1"));
    for (const LinhaFunc1& f : base.func1) {
        func1->linhas.append(
            {f.nfunc, f.nfiscal, f.nome.isEmpty() ? QStringLiteral("Funcionário ") + f.nfunc : f.nome});
    }
    TabelaBase* empresa = procurarTabela(tabelas, QStringLiteral("Empresa"));
    for (const LinhaEmpresa& e : base.empresa) {
        empresa->linhas.append({e.numreg, e.numContr, e.repfin, e.nifToc, e.nifRepL, e.nome});
    }
    if (base.paramApl) {
        TabelaBase* paramApl = procurarTabela(tabelas, QStringLiteral("ParamApl"));
        for (const LinhaParamApl& p : *base.paramApl) paramApl->linhas.append({p.numreg, p.aplic});
    } else {
        tabelas.removeIf([](const TabelaBase& t) { return t.nome == QStringLiteral("ParamApl"); });
    }
    return gravarBaseSqlite(caminho, tabelas);
}

BasePagamentos umFuncionario(const QString& nfunc, const QVariant& nif,
                             const QList<MovimentoSimples>& movimentos)
{
    BasePagamentos base;
    base.func1 = {{nfunc, nif}};
    for (const MovimentoSimples& m : movimentos) base.mov.append({m.ano, nfunc, m.cdalt, m.valbrut});
    return base;
}

}  // namespace m10::teste
