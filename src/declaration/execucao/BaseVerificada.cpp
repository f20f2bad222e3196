/*
 * Opens a named database through the connector, keeping the connection owned by the returned
 * result, and runs the ownership check only when the connector has not already checked that
 * connection.
 */
#include "declaration/execucao/BaseVerificada.h"

#include "declaration/execucao/VerificaBD.h"

namespace m10 {

Resultado<BaseVerificada> abrirVerificada(LigadorBd& ligador, const QString& nome, bool verificada,
                                          const std::function<void()>& aoLigar)
{
    Resultado<std::unique_ptr<FonteDados>> ligada = ligador.LIgarBd(nome);
    if (!ligada) return ligada.falha();
    BaseVerificada base;
    base.bd = FonteAberta(std::move(*ligada));
    if (aoLigar) aoLigar();
    if (!verificada) {
        bool ok = true;
        // When VerificaBD cannot tell, `ok` is not used and `nossa` keeps its default of true; the
        // caller reads the failure from `verificacao`.
        base.verificacao = VerificaBD(*base.bd, ok);
        if (base.verificacao) base.nossa = ok;
    }
    return base;
}

}  // namespace m10
