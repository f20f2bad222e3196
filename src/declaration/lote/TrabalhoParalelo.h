#pragma once

#include <functional>

namespace m10 {

// Runs `tarefa` once for each index from 0 to total - 1 on up to `fios`
// threads of its own (each index on one of them, begun in increasing order)
// and returns once every thread has ended. `fio` tells the threads apart
// (0 to fios - 1), so that each keeps what it must not share, such as its
// connections. No index is begun once `parar` says so. The calling thread
// takes no index: it waits, calling `enquantoEspera` every few tens of
// milliseconds and once more at the end, so that a window keeps breathing
// and what the threads report reaches it on its own thread.
void executarEmParalelo(int total, int fios, const std::function<void(int fio, int indice)>& tarefa,
                        const std::function<bool()>& parar, const std::function<void()>& enquantoEspera);

}  // namespace m10
