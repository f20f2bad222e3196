#pragma once

#include <chrono>
#include <functional>

namespace m10 {

// What a database's caller does while it waits (a window keeps breathing and
// can cancel; a command line just waits), and how long a locked database is
// waited for. How long a login or a query may take is the connection's own
// (DescricaoLigacao).
struct EsperaBd {
    // The embedded engine waits this long for a database another program
    // holds locked: once per connection, whatever its queries.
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
