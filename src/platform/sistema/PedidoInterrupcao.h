#pragma once

#include <atomic>

namespace m10 {

// Whether the program was asked to stop: set from a signal handler or the
// console's own thread, read by any, so a lock-free atomic. Shared by the
// halves of InterrupcaoConsola, one per system; nobody else's.
extern std::atomic<bool> pedidoInterrupcao;

}  // namespace m10
