#pragma once

#include "declaration/execucao/GravadorFicheiro.h"
#include "platform/ficheiros/TipoFicheiroGravado.h"

#include <QStringList>

namespace m10 {

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a failure leaves the previous file untouched and never
// a partial one. Only a file of its kind is replaced (verificarDestino); a link
// to one is written through and stays a link. A run's reservation is a lock
// file beside the target, "TARGET.lock" (TrincoFicheiro).
class GravadorFicheiroAtomico final : public GravadorFicheiro {
public:
    // `basesDados`: the database files of the run's server, which must never
    // be replaced; `tipo`: what it writes, and so what it may replace.
    explicit GravadorFicheiroAtomico(QStringList basesDados, TipoFicheiroGravado tipo = tipoDeclaracao())
        : basesDados_(std::move(basesDados)), tipo_(std::move(tipo))
    {
    }

    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) override;
    Estado gravar(const QString& caminho, const QByteArray& conteudo) override;
    // From the system: see identidadeFicheiro.
    QString identidade(const QString& caminho) const override;

private:
    QStringList basesDados_;
    TipoFicheiroGravado tipo_;
};

}  // namespace m10
