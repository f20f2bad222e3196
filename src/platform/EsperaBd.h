#pragma once

#include <chrono>
#include <functional>

namespace m10 {

// How long a database may keep its caller waiting, and what the caller does
// meanwhile: a window keeps breathing and can cancel; a command line just waits.
struct EsperaBd {
    // A query (or a login) that has not finished by then fails.
    std::chrono::seconds limiteConsulta{120};
    // The embedded engine waits this long for a database another program holds locked.
    std::chrono::milliseconds esperaBloqueio{30000};
    // Called every few tens of milliseconds while waiting.
    std::function<void()> processarEventos;
    // Asked while waiting; true ends the wait as cancelled.
    std::function<bool()> cancelado;
};

// The wait of a window that cannot cancel: it keeps painting, and the
// clerk's clicks wait until the database has answered.
EsperaBd esperaSemInteracao();

}  // namespace m10
