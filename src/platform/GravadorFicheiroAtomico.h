#pragma once

#include "declaration/GravadorFicheiro.h"

#include <QStringList>

namespace m10 {

// Writes the whole content to a temporary file beside the target and renames
// it over the target, so a failure leaves the previous file untouched and never
// a partial one. Only a declaration is replaced (verificarDestino); a link to
// one is written through and stays a link. A run's reservation is a lock file
// beside the target, "TARGET.lock", which a crashed run's successor finds
// stale and takes over.
class GravadorFicheiroAtomico final : public GravadorFicheiro {
public:
    // `basesDados`: the database files of the run's server, which a
    // declaration must never replace.
    explicit GravadorFicheiroAtomico(QStringList basesDados) : basesDados_(std::move(basesDados)) {}

    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) override;
    Estado gravar(const QString& caminho, const QByteArray& conteudo) override;

private:
    QStringList basesDados_;
};

}  // namespace m10
