/*
 * Decides whether a database belongs to the expected application. It reads the Aplic column of
 * ParamApl's row 1 and compares the first four characters, uppercased, with a fixed prefix.
 */
#include "declaration/LeituraEmpresa.h"
#include "declaration/TextoValor.h"

namespace m10 {

void VerificaBD(FonteDados& bd, bool& ok)
{
    // The flag is cleared first, so a failed query, a missing row or column, or a NULL all leave
    // ok false.
    ok = false;
    const Resultado<Registos> parametros =
        bd.Consultar(QStringLiteral("Select * from ParamApl where numreg=1"));
    if (!parametros || parametros->ContagemRegistos() < 1) return;
    const Resultado<QVariant> aplic = parametros->Valor(u"Aplic");
    if (!aplic || aplic->isNull()) return;
    ok = TextoValor(*aplic).left(4).toUpper() == QStringLiteral("1QOR");
}

}  // namespace m10
