/*
 * Puts each reservation and each write through one mutex, so that several batch threads can share
 * one saver one call at a time.
 */
#include "declaration/lote/GravadorPartilhado.h"

namespace m10 {

Resultado<std::unique_ptr<ReservaFicheiro>> GravadorPartilhado::reservar(const QString& caminho)
{
    const std::lock_guard<std::mutex> l(exclusao_);
    return destino_.reservar(caminho);
}

Estado GravadorPartilhado::gravar(const QString& caminho, const QByteArray& conteudo)
{
    const std::lock_guard<std::mutex> l(exclusao_);
    return destino_.gravar(caminho, conteudo);
}

}  // namespace m10
