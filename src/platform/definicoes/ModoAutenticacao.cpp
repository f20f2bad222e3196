/*
 * Converts between the authentication mode and the text naming it, in both directions, using the
 * header's constants.
 */
#include "platform/definicoes/ModoAutenticacao.h"

namespace m10 {

std::optional<ModoAutenticacao> lerModoAutenticacao(QStringView texto)
{
    // Trimmed first, so " windows " still reads as Windows; any other text, the empty one
    // included, gives nothing.
    const QStringView valor = texto.trimmed();
    if (valor.compare(TextoAutenticacaoSql, Qt::CaseInsensitive) == 0) return ModoAutenticacao::SqlServer;
    if (valor.compare(TextoAutenticacaoWindows, Qt::CaseInsensitive) == 0) return ModoAutenticacao::Windows;
    return std::nullopt;
}

QString textoModoAutenticacao(ModoAutenticacao modo)
{
    return (modo == ModoAutenticacao::Windows ? TextoAutenticacaoWindows : TextoAutenticacaoSql).toString();
}

}  // namespace m10
