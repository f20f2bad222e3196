#pragma once

#include "declaration/Resultado.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace m10::teste {

// One connection to a SQL Server through ODBC's own calls, apart from the
// code under test: for a test to make what the program will read (databases,
// logins, a lock held) and to look at the server's side of a run (its
// sessions, their encryption). It lives on the thread that opened it.
class SessaoTsql {
public:
    // `textoLigacao` is handed to the driver as it is.
    static Resultado<std::unique_ptr<SessaoTsql>> abrir(const QString& textoLigacao);
    ~SessaoTsql();
    SessaoTsql(const SessaoTsql&) = delete;
    SessaoTsql& operator=(const SessaoTsql&) = delete;

    // A request of one or more statements, every result read; any error fails it.
    Estado executar(const QString& pedido);
    // The rows of the first result of `sql`, each value as text (NULL as a null QString).
    Resultado<QList<QStringList>> consultar(const QString& sql);

private:
    SessaoTsql() = default;
    struct Pegas;
    std::unique_ptr<Pegas> pegas_;
};

}  // namespace m10::teste
