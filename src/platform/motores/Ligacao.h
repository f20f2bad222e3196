#pragma once

#include "declaration/Resultado.h"
#include "declaration/execucao/FonteDados.h"
#include "platform/motores/DescricaoLigacao.h"
#include "platform/motores/EsperaBd.h"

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

    // Opens the database a ConstrutorLigacao described, with the engine it
    // names; `espera` says what the caller does while it waits.
    Estado Abrir(const DescricaoLigacao& descricao, const EsperaBd& espera = {});
    Resultado<LinhasConsulta> Consultar(const QString& sql) override;
    Estado ConsultarVarias(const QStringList& textos, const ReceptorLinhas& receber) override;
    void Fechar() override;

private:
    std::unique_ptr<MotorBd> motor_;
};

}  // namespace m10
