#pragma once

#include "declaration/execucao/GravadorFicheiro.h"

#include <mutex>

namespace m10 {

// One saver for every thread of a batch, one call at a time.
class GravadorPartilhado final : public GravadorFicheiro {
public:
    explicit GravadorPartilhado(GravadorFicheiro& destino) : destino_(destino) {}

    Resultado<std::unique_ptr<ReservaFicheiro>> reservar(const QString& caminho) override;
    Estado gravar(const QString& caminho, const QByteArray& conteudo) override;
    QString identidade(const QString& caminho) const override { return destino_.identidade(caminho); }

private:
    GravadorFicheiro& destino_;
    std::mutex exclusao_;
};

}  // namespace m10
