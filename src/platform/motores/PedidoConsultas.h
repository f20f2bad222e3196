#pragma once

#include "declaration/execucao/LinhasConsulta.h"
#include "platform/motores/ChamadasOdbc.h"
#include "platform/motores/LimitesPedido.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace m10 {

// Several queries sent to SQL Server in one request, and their results read
// back in turn.

// The queries of the first request of a sequence, at most.
inline constexpr int InstrucoesPrimeiroPedido = 8;

// Between the queries of one request: SQL Server takes it as the end of a statement.
inline const QString SeparadorConsultas = QStringLiteral(";\n");

// Where the request that begins with the query at `inicio` ends: up to
// `instrucoes` queries within the byte limit, and at least that one.
qsizetype fimDoPedido(const QStringList& textos, qsizetype inicio, int instrucoes,
                      const LimitesPedido& limites);

// The rows of each of the `esperados` queries of `pedido`, in order, into
// `resultados`. An error in any of them is the request's failure, whether
// the server went on with the others or not; `resultados` then keeps those
// before it. A result without columns answers none of the queries (a
// message, a count). A number of results other than the queries' leaves
// `resultados` empty and `emparelhados` false: which query a result answers
// is then unknown (FreeTDS drops a query's result without rows when the
// server does not count them, as under SET NOCOUNT ON).
std::optional<ErroMotor> lerPedido(SQLHSTMT instrucao, const QString& pedido, qsizetype esperados,
                                   std::vector<LinhasConsulta>& resultados, bool& emparelhados);

}  // namespace m10
