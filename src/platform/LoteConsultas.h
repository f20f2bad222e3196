#pragma once

#include <QtGlobal>

namespace m10 {

// How many queries of a sequence the ODBC engine sends in one request, and
// how many bytes their texts may take together: a server across a slow link
// costs a round trip per request, and one request's results are held in
// memory until they are handed over. A text longer than the limit goes alone.
struct LoteConsultas {
    int instrucoes = 100;
    qsizetype bytes = 64 * 1024;
};

}  // namespace m10
