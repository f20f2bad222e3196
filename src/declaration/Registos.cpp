/*
 * Builds the in-memory row buffer and looks up a cell of the current row by column name, ignoring
 * case.
 */
#include "declaration/Registos.h"

namespace m10 {

Registos::Registos(QStringList colunas, QVector<QVariant> celulas)
    : colunas_(std::move(colunas)),
      celulas_(std::move(celulas)),
      numeroLinhas_(colunas_.isEmpty() ? 0 : celulas_.size() / colunas_.size())
{
}

qsizetype Registos::indiceColuna(QStringView nome) const
{
    for (qsizetype i = 0; i < colunas_.size(); ++i) {
        // This is a linear scan, and when names are duplicated the first column wins.
        if (QStringView(colunas_[i]).compare(nome, Qt::CaseInsensitive) == 0) return i;
    }
    return -1;
}

Resultado<QVariant> Registos::Valor(QStringView nome) const
{
    const qsizetype indice = indiceColuna(nome);
    if (indice < 0) return Falha{0, QStringLiteral("A coluna %1 não existe no resultado.").arg(nome)};
    if (Fim()) return Falha{0, QStringLiteral("Não há registo atual para ler a coluna %1.").arg(nome)};
    // The cells are row-major: row 1 with 3 columns, column 2, is cell 1*3+2 = 5.
    return celulas_[atual_ * colunas_.size() + indice];
}

}  // namespace m10
