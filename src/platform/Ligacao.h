#pragma once

#include "declaration/Registos.h"
#include "declaration/Resultado.h"

#include <QString>

namespace m10 {

// A connection to one database: the embedded engine or SQL Server through ODBC.
class Ligacao final : public FonteDados {
public:
    Ligacao();
    ~Ligacao() override;
    Ligacao(const Ligacao&) = delete;
    Ligacao& operator=(const Ligacao&) = delete;

    // Opens with a text made by ConstrutorLigacao::TextoLigacao.
    Estado Abrir(const QString& textoLigacao);
    Resultado<Registos> Consultar(const QString& sql) override;
    void Fechar() override;
    bool aberta() const;

    // The database's name, for messages.
    const QString& nomeBase() const { return nomeBase_; }

private:
    QString nomeLigacao_;
    QString nomeBase_;
};

}  // namespace m10
