/*
 * Defines the stop flag that the platform handlers set, and gives any thread a lock-free read of
 * it.
 */
#include "platform/sistema/InterrupcaoConsola.h"

#include "platform/sistema/PedidoInterrupcao.h"

namespace m10 {

std::atomic<bool> pedidoInterrupcao{false};
static_assert(std::atomic<bool>::is_always_lock_free);

bool InterrupcaoConsola::pedida()
{
    return pedidoInterrupcao.load();
}

}  // namespace m10
