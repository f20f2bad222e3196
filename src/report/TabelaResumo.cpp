/*
 * Copies a table without its spreadsheet-only columns, dropping each such column's cell from every
 * row and from the totals.
 */
#include "report/TabelaResumo.h"

namespace m10 {

TabelaResumo tabelaSemColunasFolha(const TabelaResumo& tabela)
{
    TabelaResumo semFolha = tabela;
    // Walks backwards, so removing index c never shifts a column still to visit.
    for (qsizetype c = tabela.colunas.size() - 1; c >= 0; --c) {
        if (!tabela.colunas[c].soFolha) continue;
        semFolha.colunas.removeAt(c);
        for (QList<CelulaResumo>& linha : semFolha.linhas) {
            if (c < linha.size()) linha.removeAt(c);
        }
        if (c < semFolha.totais.size()) semFolha.totais.removeAt(c);
    }
    return semFolha;
}

}  // namespace m10
