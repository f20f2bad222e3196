#pragma once

#include <QString>

namespace m10 {

// A count and what it counts, in the singular for one: "1 carácter",
// "2 caracteres". `um` and `varios` are UTF-8.
QString textoQuantidade(qint64 n, const char* um, const char* varios);

}  // namespace m10
