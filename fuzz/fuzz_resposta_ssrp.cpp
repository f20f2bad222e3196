// Any datagram as an answer to server discovery: it comes from any machine on
// the office's network.

#include "platform/servidor/ResolucaoInstancias.h"

#include <cstdint>
#include <cstdlib>

using namespace m10;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* dados, size_t tamanho)
{
    const QByteArray datagrama(reinterpret_cast<const char*>(dados), static_cast<qsizetype>(tamanho));
    for (const InstanciaAnunciada& instancia : lerRespostaSsrp(datagrama)) {
        // A name comes from one field of one record: it cannot hold their separator.
        if (instancia.servidor.isEmpty() || instancia.servidor.contains(u';') ||
            instancia.instancia.contains(u';'))
            std::abort();
        if (!instancia.nome().startsWith(instancia.servidor)) std::abort();
    }
    return 0;
}
