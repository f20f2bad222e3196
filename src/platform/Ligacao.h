#pragma once

#include "declaration/FonteDados.h"
#include "declaration/Resultado.h"
#include "platform/EsperaBd.h"

#include <QString>

#include <memory>

namespace m10 {

class MotorBd;

// A connection to one database: the embedded engine or SQL Server through ODBC.
class Ligacao final : public FonteDados {
public:
    Ligacao();
    ~Ligacao() override;
    Ligacao(const Ligacao&) = delete;
    Ligacao& operator=(const Ligacao&) = delete;

    // Opens with a text made by ConstrutorLigacao::TextoLigacao; `espera` bounds
    // every wait on this connection.
    Estado Abrir(const QString& textoLigacao, const EsperaBd& espera = {});
    Resultado<Registos> Consultar(const QString& sql) override;
    void Fechar() override;

    // The database's name, for messages.
    const QString& nomeBase() const { return nomeBase_; }

private:
    std::unique_ptr<MotorBd> motor_;
    QString nomeBase_;
};

}  // namespace m10
