#pragma once

#include "platform/motores/DescricaoLigacao.h"
#include "platform/motores/EsperaBd.h"
#include "platform/motores/LimitesPedido.h"
#include "platform/motores/MotorBd.h"

#include <memory>

namespace m10 {

class FioLigacaoOdbc;

// A SQL Server database through the ODBC API itself (the driver manager of
// the system: unixODBC, or Windows' own). Every ODBC call of a connection runs
// on a thread of its own, so that its caller can keep a window alive, cancel,
// and give up at the time limit even when the server never answers: a
// connection given up on is left to that thread, which frees it once the
// driver lets go.
class MotorOdbc final : public MotorBd {
public:
    // Makes the description's connection string and hands it to its driver.
    static Resultado<std::unique_ptr<MotorBd>> Abrir(const DescricaoLigacao& descricao, EsperaBd espera);
    ~MotorOdbc() override;
    MotorOdbc(const MotorOdbc&) = delete;
    MotorOdbc& operator=(const MotorOdbc&) = delete;

    Resultado<LinhasConsulta> consultar(const QString& sql) override;
    // The queries of a sequence go to the server several in a request.
    Estado consultarVarias(const QStringList& textos, const ReceptorLinhas& receber) override;

private:
    MotorOdbc(std::shared_ptr<FioLigacaoOdbc> fio, QString introducaoConsulta,
              std::chrono::seconds limiteConsulta, LimitesPedido limites, EsperaBd espera);

    std::shared_ptr<FioLigacaoOdbc> fio_;  // shared with the connection's thread
    QString introducaoConsulta_;           // which database of which server, for every failure
    std::chrono::seconds limiteConsulta_;
    LimitesPedido limites_;
    bool pedidosFiaveis_ = true;  // false once a request's results could not be told apart
    EsperaBd espera_;
};

}  // namespace m10
