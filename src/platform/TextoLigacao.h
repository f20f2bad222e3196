#pragma once

#include <QString>

namespace m10 {

// What names the embedded engine: a server name "sqlite:FOLDER" and the
// connection text "sqlite:" followed by the database file's absolute path;
// any other connection text is an ODBC connection string.
inline constexpr QStringView PrefixoEmbutido = u"sqlite:";

// The value of one attribute ("Database", "Server", ...) of an ODBC connection
// string, with braces and doubled "}" undone; empty when the attribute is absent.
QString atributoTextoLigacao(QStringView texto, QStringView nome);

}  // namespace m10
