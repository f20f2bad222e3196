#pragma once

#include <QStringList>
#include <QTextStream>

namespace m10 {

// "modelo10-cli amostra --pasta DIR": writes the sample server into DIR.
int comandoAmostra(const QStringList& argumentos, QTextStream& saida, QTextStream& erros);

}  // namespace m10
