#include "report/TabelaResumoLote.h"

#include "declaration/TextoQuantidade.h"

#include <QFileInfo>

namespace m10 {

Resultado<TabelaResumo> tabelaResumoLote(const ResumoLote& resumo)
{
    const Resultado<std::array<Moeda, 4>> totais = resumo.totais();
    if (!totais) return totais.falha();
    TabelaResumo tabela;
    tabela.titulo = tituloResumoLote();
    tabela.cabecalho = resumo.cabecalho();
    using C = ColunaResumo;
    using X = CelulaResumo;
    tabela.colunas = {C(QStringLiteral("NIF"), false, 30), C(QStringLiteral("Bases de dados"), false, 50),
                      C(QStringLiteral("Funcionários"), true)};
    for (Coluna c : Colunas) tabela.colunas.append(C(tituloColuna(c), true));
    tabela.colunas.append(C(QStringLiteral("Ficheiro ou falha"), false, 60));
    tabela.colunas.append(C(QStringLiteral("Avisos"), false, 40));
    tabela.colunas.append(C(QStringLiteral("Mensagem")));
    // Every database, why a company failed and what it warns of are read
    // whole on paper; the spreadsheet also has each whole message.
    tabela.colunas[1].quebrar = true;
    tabela.colunas[tabela.colunas.size() - 3].quebrar = true;
    tabela.colunas[tabela.colunas.size() - 2].quebrar = true;
    tabela.colunas.last().soFolha = true;
    // The company's tax number is the row's identity; its file, what the clerk
    // looks for next: the amounts are never cut either, so the databases,
    // the warnings and the reasons of failures give way.
    tabela.colunas[0].textoInteiro = true;
    tabela.colunas[tabela.colunas.size() - 3].textoInteiro = true;

    for (const EmpresaLote& empresa : resumo.resultado.empresas) {
        QList<X> celulas{X(nifEmpresaLote(empresa)), X(empresa.bases.join(QStringLiteral(", ")))};
        if (empresa.desfecho == EmpresaLote::Desfecho::Declarada) {
            celulas.append(X(QString::number(empresa.funcionarios)));
            for (const Moeda& m : empresa.totais) celulas.append(X(m));
            // The folder is in the header, once.
            celulas.append(X(QFileInfo(empresa.ficheiro).fileName()));
        } else {
            for (int i = 0; i < 5; ++i) celulas.append(X());
            celulas.append(X(situacaoEmpresaLote(empresa), MarcaCelula::Falha));
        }
        const QString avisos = avisosEmpresaLote(empresa);
        celulas.append(X(avisos, avisos.isEmpty() ? MarcaCelula::Nenhuma : MarcaCelula::Aviso));
        celulas.append(X(mensagemEmpresaLote(empresa)));
        tabela.linhas.append(celulas);
    }
    tabela.totais = {X(RotuloTotais), X(), X(QString::number(resumo.funcionarios))};
    for (const Moeda& m : *totais) tabela.totais.append(X(m));
    tabela.totais.append(X());
    tabela.totais.append(X());
    tabela.totais.append(X());
    tabela.colunasRotuloTotais = 2;
    tabela.rotuloTotaisPagina = QStringLiteral("%1 (%2)").arg(
        RotuloTotais, textoQuantidade(resumo.declaradas, "empresa declarada", "empresas declaradas"));
    tabela.rodape = QStringLiteral("Modelo 10 · ano %1 · lote").arg(resumo.ano.texto());
    tabela.paisagem = true;
    return tabela;
}

}  // namespace m10
