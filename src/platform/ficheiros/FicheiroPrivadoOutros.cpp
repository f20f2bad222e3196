/*
 * Saves through QSaveFile, which writes to a temporary file and puts it in place only at commit,
 * with owner-only permissions set before any byte is written.
 */
#include "platform/ficheiros/FicheiroPrivado.h"

#include "platform/sistema/ErroSistema.h"

#include <QSaveFile>

namespace m10 {

Estado gravarFicheiroPrivado(const QString& caminho, const QByteArray& conteudo)
{
    QSaveFile ficheiro(caminho);
    // Cleared first so that a zero code afterwards means no step recorded a system error, and the
    // generic message is used.
    limparErroSistema();
    const auto falha = [&] {
        const int codigo = ultimoErroSistema();
        return codigo != 0 ? falhaSistema(codigo)
                           : Falha{Origem::Ficheiro, QStringLiteral("a escrita no disco falhou.")};
    };
    if (!ficheiro.open(QIODevice::WriteOnly)) return falha();
    // Set on the temporary file before anything is in it.
    if (!ficheiro.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)) return falha();
    if (ficheiro.write(conteudo) != conteudo.size()) return falha();
    if (!ficheiro.commit()) return falha();
    return {};
}

}  // namespace m10
