#pragma once

#include "declaration/Resultado.h"

#include <QString>

#include <memory>

namespace m10 {

class FicheiroBloqueado;

// A run's lock on the file it will write: a lock file beside it, held with
// the operating system's own lock on the open file, which the system lets go
// when the process ends, however it ends. The lock file is written whole
// and locked under a temporary name first, and only then given its name, so
// the name never leads to an empty or half-written one of this program's. A
// lock file whose lock is free was left by a run that died, and is taken
// over, but only when its first line says it is a lock of this program:
// anything else at that name (a user's file, an empty file, a folder, a
// link, a file that cannot be read) is never taken, changed or deleted.
class TrincoFicheiro {
public:
    // Holds `caminhoTrinco` for the file `alvo` (named in the messages), or
    // says why it cannot: another run holds it, or the name is not ours.
    static Resultado<std::unique_ptr<TrincoFicheiro>> tomar(const QString& caminhoTrinco,
                                                            const QString& alvo);

    // Removes the lock file while still holding it, and only while its name
    // still leads to the file held; then lets the lock go.
    ~TrincoFicheiro();

    TrincoFicheiro(const TrincoFicheiro&) = delete;
    TrincoFicheiro& operator=(const TrincoFicheiro&) = delete;

private:
    TrincoFicheiro(QString caminho, std::unique_ptr<FicheiroBloqueado> aberto);

    QString caminho_;
    std::unique_ptr<FicheiroBloqueado> aberto_;
};

}  // namespace m10
