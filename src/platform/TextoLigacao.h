#pragma once

#include <QString>

namespace m10 {

// The connection text of the embedded engine is this prefix followed by the
// database file's absolute path; any other text is an ODBC connection string.
inline constexpr QStringView PrefixoLigacaoEmbutida = u"sqlite:";

// The value of one attribute ("Database", "Server", ...) of an ODBC connection
// string, with braces and doubled "}" undone; empty when the attribute is absent.
QString AtributoTextoLigacao(QStringView texto, QStringView nome);

}  // namespace m10
