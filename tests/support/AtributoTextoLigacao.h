#pragma once

#include <QString>
#include <QStringView>

namespace m10::teste {

// The value of one attribute ("Database", "PWD", ...) of an ODBC connection
// string, read as the driver manager reads it: a braced value ends at the
// first "}" that is not doubled, and "}}" in it is one "}". Empty when the
// attribute is absent. Checks what the program wrote; the program never reads
// its connection strings back.
QString atributoTextoLigacao(QStringView texto, QStringView nome);

}  // namespace m10::teste
