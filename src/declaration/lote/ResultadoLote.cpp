/*
 * Counts a batch's companies by outcome and gathers the databases of companies whose tax number
 * was never read.
 */
#include "declaration/lote/ResultadoLote.h"

#include <algorithm>

namespace m10 {

int ResultadoLote::contar(EmpresaLote::Desfecho desfecho) const
{
    return static_cast<int>(std::count_if(empresas.cbegin(), empresas.cend(),
                                          [&](const EmpresaLote& e) { return e.desfecho == desfecho; }));
}

QStringList ResultadoLote::basesSemEmpresa() const
{
    QStringList bases;
    for (const EmpresaLote& e : empresas) {
        // An unknown company's bases are added whole, so each failed database appears once under
        // it, in list order.
        if (!e.conhecida()) bases += e.bases;
    }
    return bases;
}

}  // namespace m10
