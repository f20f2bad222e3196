/*
 * Reads the encryption mode from its settings text, and builds the settings line that demands
 * encryption.
 */
#include "platform/definicoes/ModoEncriptacao.h"

namespace m10 {

QString linhaEncriptacaoObrigatoria()
{
    return ChaveEncriptacao.toString() + u'=' + TextoEncriptacaoObrigatoria.toString();
}

std::optional<ModoEncriptacao> lerModoEncriptacao(QStringView texto)
{
    QString valor = texto.trimmed().toString();
    // The accent is folded before comparing, so "Obrigatória" and "OBRIGATÓRIA" both match
    // "Obrigatoria"; surrounding spaces were already trimmed.
    valor.replace(u'ó', u'o').replace(u'Ó', u'O');
    if (valor.compare(TextoEncriptacaoOpcional, Qt::CaseInsensitive) == 0) return ModoEncriptacao::Opcional;
    if (valor.compare(TextoEncriptacaoObrigatoria, Qt::CaseInsensitive) == 0)
        return ModoEncriptacao::Obrigatoria;
    return std::nullopt;
}

}  // namespace m10
