#pragma once

#include <QtGlobal>

namespace m10 {

// How many queries of a sequence the ODBC engine sends in one request at
// most, and how many bytes their texts may take together: a server across a
// slow link costs a round trip per request, and one request's results are
// held in memory until they are handed over. A text longer than the limit
// goes alone. With 100, a company of a thousand employees is read in 17
// requests instead of 1,004, as fast at 10 ms a request as beside the server
// (bench_rede); more would save a few round trips and hold more in memory.
struct LimitesPedido {
    int instrucoes = 100;
    qsizetype bytes = 64 * 1024;
};

}  // namespace m10
