#pragma once

#include "declaration/execucao/GravadorFicheiro.h"

#include <QByteArray>
#include <QString>

#include <optional>

namespace m10 {

// Keeps what a run writes instead of writing it, so that the run can be
// judged whole before anything reaches the disk (a strict run, a batch). Each write
// replaces the one kept, as each write of a run replaces the file; Concluir
// puts the last one on disk through the real saver. The file stays reserved
// until then, however early the run lets it go.
class GravadorDiferido final : public GravadorFicheiro {
public:
    explicit GravadorDiferido(GravadorFicheiro& destino) : destino_(destino) {}

    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) override;
    Estado gravar(const QString& caminho, const QByteArray& conteudo) override;

    // Writes what was kept (nothing when nothing was); forgets it either way.
    Estado concluir();

private:
    struct Pendente {
        QString caminho;
        QByteArray conteudo;
    };
    GravadorFicheiro& destino_;
    std::unique_ptr<ReservaFicheiro> reserva_;
    std::optional<Pendente> pendente_;
};

}  // namespace m10
