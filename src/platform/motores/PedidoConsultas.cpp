/*
 * Groups a sequence's query texts into requests and reads one request's results back. fimDoPedido
 * picks how many queries from a start index fit in one request, and lerPedido runs the joined text
 * on a statement, keeping one result per query that returns columns, read through lerResultado.
 */
#include "platform/motores/PedidoConsultas.h"

#include "platform/motores/ResultadosOdbc.h"

namespace m10 {

qsizetype fimDoPedido(const QStringList& textos, qsizetype inicio, int instrucoes,
                      const LimitesPedido& limites)
{
    // Bytes are counted in SQLWCHAR units, since the text reaches the driver wide. The first query
    // is always taken, even when it alone passes the limit. Example: with texts of 10 and 20
    // characters and 2-byte units, the start is 20 bytes and the second adds (2 + 20) * 2 = 44.
    constexpr auto bytesUnidade = static_cast<qsizetype>(sizeof(SQLWCHAR));
    qsizetype fim = inicio + 1;
    qsizetype bytes = textos[inicio].size() * bytesUnidade;
    while (fim < textos.size() && fim - inicio < instrucoes) {
        bytes += (SeparadorConsultas.size() + textos[fim].size()) * bytesUnidade;
        if (bytes > limites.bytes) break;
        ++fim;
    }
    return fim;
}

std::optional<ErroMotor> lerPedido(SQLHSTMT instrucao, const QString& pedido, qsizetype esperados,
                                   std::vector<LinhasConsulta>& resultados, bool& emparelhados)
{
    emparelhados = true;
    SQLRETURN r = SQLExecDirectW(instrucao, textoSql(pedido), comprimentoSql(pedido));
    // The first round checks the execution's own return, and each later round moves to the next
    // result.
    for (bool primeiro = true;; primeiro = false, r = SQLMoreResults(instrucao)) {
        if (r == SQL_NO_DATA) {
            if (primeiro) continue;  // the first statement changed rows; others may follow
            break;
        }
        if (std::optional<ErroMotor> erro = erroDaChamada(r, instrucao)) return erro;
        SQLSMALLINT colunas = 0;
        if (std::optional<ErroMotor> erro = erroDaChamada(SQLNumResultCols(instrucao, &colunas), instrucao))
            return erro;
        if (colunas == 0) continue;
        // A result with columns beyond the expected count stops the loop with r not SQL_NO_DATA,
        // so the request is marked unpaired below.
        if (static_cast<qsizetype>(resultados.size()) == esperados) break;
        LinhasConsulta registos;
        if (std::optional<ErroMotor> erro = lerResultado(instrucao, colunas, registos)) return erro;
        resultados.push_back(std::move(registos));
    }
    if (static_cast<qsizetype>(resultados.size()) != esperados || r != SQL_NO_DATA) {
        resultados.clear();
        emparelhados = false;
    }
    return std::nullopt;
}

}  // namespace m10
