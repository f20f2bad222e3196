/*
 * Builds the Portuguese message for a database failure from the caller's lead, a sentence for the
 * failure's kind and the engine's own text with its bracketed tags removed.
 */
#include "platform/ErroBaseDados.h"

#include <QRegularExpression>

namespace m10 {

namespace {

QString textoMotor(QString texto)
{
    // Drops each bracketed tag, such as the driver's own name.
    static const QRegularExpression etiquetas(QStringLiteral("\\[[^\\]]*\\]"));
    texto.remove(etiquetas);
    // FreeTDS adds this to every failed connection; alone it says nothing more than the lead does.
    const QString generico = QStringLiteral("Unable to connect to data source");
    // For example, "[x][y]Unable to connect to data source Login failed" becomes "Login failed".
    // When only the generic sentence remains, the whole text is kept rather than nothing.
    const QString especifico = QString(texto).remove(generico).simplified();
    return especifico.isEmpty() ? texto.simplified() : especifico;
}

QString textoCausa(Causa causa, std::chrono::seconds limite)
{
    switch (causa) {
        case Causa::TempoEsgotado:
            return QStringLiteral("o servidor não respondeu em %1 segundos").arg(limite.count());
        case Causa::Cancelada:
            return QStringLiteral("cancelada pelo utilizador");
        case Causa::BaseOcupada:
            return QStringLiteral("a base de dados está a ser usada por outro programa");
        case Causa::BaseDanificada:
            return QStringLiteral("o ficheiro da base de dados está danificado");
        case Causa::LigacaoPerdida:
            return QStringLiteral("a ligação ao servidor perdeu-se");
        case Causa::ObjetoInexistente:
        // These two kinds have no sentence of their own, so only the engine's text describes them.
        case Causa::Outra:
            break;
    }
    return {};
}

}  // namespace

Falha falhaBaseDados(const ErroMotor& erro, const QString& introducao, std::chrono::seconds limite)
{
    QStringList partes;
    // For example, a lead of "Não foi possível ligar" with TempoEsgotado and a 15-second limit
    // becomes "Não foi possível ligar: o servidor não respondeu em 15 segundos." followed by the
    // engine's text.
    if (const QString causa = textoCausa(erro.causa, limite); !causa.isEmpty()) partes << causa + u'.';
    if (const QString texto = textoMotor(erro.texto); !texto.isEmpty()) partes << texto;
    const QString descricao =
        partes.isEmpty() ? introducao + u'.' : introducao + QStringLiteral(": ") + partes.join(u' ');
    return Falha{Origem::BaseDados, descricao, erro.numero, erro.causa};
}

}  // namespace m10
