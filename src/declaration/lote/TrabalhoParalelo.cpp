/*
 * Spreads the indexes 0 to total - 1 over worker threads that each take the next one from a shared
 * atomic counter, while the calling thread waits. ativos, guarded by trinco, counts the threads
 * still working; each worker lowers it and notifies fim as it ends. The wait wakes at least every
 * 50 ms to run enquantoEspera with the lock released. When not one thread can be started, the
 * calling thread does all the work itself.
 */
#include "declaration/lote/TrabalhoParalelo.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace m10 {
namespace {

constexpr auto IntervaloEspera = std::chrono::milliseconds(50);

}  // namespace

void executarEmParalelo(int total, int fios, const std::function<void(int fio, int indice)>& tarefa,
                        const std::function<bool()>& parar, const std::function<void()>& enquantoEspera)
{
    std::atomic<int> proximo{0};
    const auto trabalhar = [&](int fio) {
        for (;;) {
            // Checked before each index, so an index already begun always runs to its end.
            if (parar && parar()) return;
            // fetch_add gives each index to exactly one thread; any index past total ends that
            // thread.
            const int indice = proximo.fetch_add(1);
            if (indice >= total) return;
            tarefa(fio, indice);
        }
    };

    std::mutex trinco;
    std::condition_variable fim;
    int ativos = 0;
    std::vector<std::thread> trabalhadores;
    // Example: fios 8, total 3 gives 3 threads; total 0 still gives 1, which finds no index and
    // ends.
    const int quantos = std::clamp(fios, 1, std::max(total, 1));
    trabalhadores.reserve(static_cast<std::size_t>(quantos));
    for (int fio = 0; fio < quantos; ++fio) {
        {
            const std::lock_guard<std::mutex> l(trinco);
            // Raised before the thread exists, so the wait can never see zero while a thread that
            // will still work has not yet counted itself.
            ++ativos;
        }
        try {
            trabalhadores.emplace_back([&, fio] {
                trabalhar(fio);
                const std::lock_guard<std::mutex> l(trinco);
                --ativos;
                fim.notify_all();
            });
        } catch (const std::system_error&) {
            // The system gives no more threads: those already running do the work.
            const std::lock_guard<std::mutex> l(trinco);
            --ativos;
            break;
        }
    }
    // Not even one: the work is done here, as a run without threads would.
    if (trabalhadores.empty()) trabalhar(0);

    std::unique_lock<std::mutex> l(trinco);
    while (!fim.wait_for(l, IntervaloEspera, [&] { return ativos == 0; })) {
        // Released during the callback so that ending workers can lower ativos and notify without
        // waiting for it.
        l.unlock();
        if (enquantoEspera) enquantoEspera();
        l.lock();
    }
    l.unlock();
    // Joined only once ativos is zero; the last callback passes on whatever the threads reported
    // after the previous one.
    for (std::thread& t : trabalhadores) t.join();
    if (enquantoEspera) enquantoEspera();
}

}  // namespace m10
