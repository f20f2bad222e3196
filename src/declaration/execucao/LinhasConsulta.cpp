/*
 * Keeps a query's result as one flat vector of fixed-size cells, row after row, each row's cells
 * in column order. Byte texts longer than a cell go to a shared byte buffer and UTF-16 texts to a
 * shared QString, and the cell keeps only their start and length. The acrescentar calls fill it;
 * fim, seguinte and valor then move a cursor over the rows, and valorEm turns a cell into a
 * ValorBd that views this object's storage.
 */
#include "declaration/execucao/LinhasConsulta.h"

#include <bit>
#include <cstring>

namespace m10 {

LinhasConsulta::LinhasConsulta(QStringList colunas) : colunas_(std::move(colunas))
{
}

qsizetype LinhasConsulta::numeroLinhas() const
{
    // Only whole groups of cells count as rows: 7 cells under 3 columns give 2 rows, and with no
    // columns there are none.
    return colunas_.isEmpty() ? 0 : static_cast<qsizetype>(celulas_.size()) / colunas_.size();
}

void LinhasConsulta::acrescentar(Forma forma, quint32 tamanho, qint64 dado)
{
    celulas_.push_back({forma, tamanho, dado});
}

void LinhasConsulta::acrescentarNulo()
{
    acrescentar(Forma::Nulo, 0, 0);
}

void LinhasConsulta::acrescentarInteiro(qint64 valor)
{
    acrescentar(Forma::Inteiro, 0, valor);
}

void LinhasConsulta::acrescentarReal(double valor)
{
    // The double's bits go into the 64-bit cell unchanged and are bit_cast back in valorEm.
    acrescentar(Forma::Real, 0, std::bit_cast<qint64>(valor));
}

void LinhasConsulta::acrescentarRealSimples(float valor)
{
    // A float widens to double exactly, so it is stored like a Real; only the Forma tells them
    // apart.
    acrescentar(Forma::RealSimples, 0, std::bit_cast<qint64>(static_cast<double>(valor)));
}

void LinhasConsulta::acrescentarBytes(Forma forma, QByteArrayView bytes)
{
    Celula celula{forma, static_cast<quint32>(bytes.size()), 0};
    // Up to 8 bytes go in the cell itself: a 5-byte code is copied into dado, while a 12-byte text
    // is appended to bytes_ and dado keeps the offset where it starts.
    if (cabeNaCelula(celula.tamanho)) {
        if (!bytes.isEmpty()) std::memcpy(&celula.dado, bytes.data(), celula.tamanho);
    } else {
        celula.dado = bytes_.size();
        bytes_.append(bytes);
    }
    celulas_.push_back(celula);
}

const char* LinhasConsulta::bytesDe(const Celula& celula) const
{
    return cabeNaCelula(celula.tamanho) ? reinterpret_cast<const char*>(&celula.dado)
                                        : bytes_.constData() + celula.dado;
}

void LinhasConsulta::acrescentarDecimal(QByteArrayView latin1)
{
    acrescentarBytes(Forma::Decimal, latin1);
}

void LinhasConsulta::acrescentarTexto(QByteArrayView utf8)
{
    acrescentarBytes(Forma::Texto8, utf8);
}

void LinhasConsulta::acrescentarTexto(QStringView utf16)
{
    // dado is the text's start in texto16_, taken before appending, and tamanho is its length in
    // UTF-16 units.
    acrescentar(Forma::Texto16, static_cast<quint32>(utf16.size()), texto16_.size());
    texto16_.append(utf16);
}

void LinhasConsulta::acrescentarOutro(const char* descricao)
{
    // Only the pointer is kept, so the text must outlive this object.
    acrescentar(Forma::Outro, 0, static_cast<qint64>(reinterpret_cast<quintptr>(descricao)));
}

int LinhasConsulta::indiceColuna(QStringView nome) const
{
    for (qsizetype i = 0; i < colunas_.size(); ++i) {
        // The first case-insensitive match wins.
        if (QStringView(colunas_[i]).compare(nome, Qt::CaseInsensitive) == 0) return static_cast<int>(i);
    }
    return -1;
}

Resultado<ValorBd> LinhasConsulta::valor(QStringView nome) const
{
    const int indice = indiceColuna(nome);
    if (indice < 0)
        return Falha{Origem::Dados, QStringLiteral("A coluna %1 não existe no resultado.").arg(nome)};
    if (fim())
        return Falha{Origem::Dados, QStringLiteral("Não há registo atual para ler a coluna %1.").arg(nome)};
    return valorEm(indice);
}

ValorBd LinhasConsulta::valorEm(int indice) const
{
    // The cell is row times column count plus column: with 3 columns, column 1 of row 2 is cell 7.
    // valor checks that the row exists before calling this.
    const Celula& c = celulas_[static_cast<size_t>(atual_ * colunas_.size() + indice)];
    switch (c.forma) {
        case Forma::Nulo:
            return {};
        case Forma::Inteiro:
            return ValorBd::inteiro(c.dado);
        case Forma::Real:
            return ValorBd::real(std::bit_cast<double>(c.dado));
        case Forma::RealSimples:
            return ValorBd::realSimples(static_cast<float>(std::bit_cast<double>(c.dado)));
        case Forma::Decimal:
            return ValorBd::decimal(QLatin1StringView(bytesDe(c), c.tamanho));
        case Forma::Texto8:
            return ValorBd::texto(QUtf8StringView(bytesDe(c), c.tamanho));
        case Forma::Texto16:
            return ValorBd::texto(QStringView(texto16_.constData() + c.dado, c.tamanho));
        case Forma::Outro:
            return ValorBd::outro(
                QUtf8StringView(reinterpret_cast<const char*>(static_cast<quintptr>(c.dado))));
    }
    return {};
}

}  // namespace m10
