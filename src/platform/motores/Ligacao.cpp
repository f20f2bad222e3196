/*
 * Opens a database with the engine its description names and passes each query to that engine,
 * failing with a fixed message while none is open.
 */
#include "platform/motores/Ligacao.h"

#include "platform/motores/MotorOdbc.h"
#include "platform/motores/MotorSqlite.h"

namespace m10 {

Ligacao::Ligacao() = default;

Ligacao::~Ligacao() = default;

Estado Ligacao::Abrir(const DescricaoLigacao& descricao, const EsperaBd& espera)
{
    // The previous engine is closed first, so a failed Abrir leaves the connection closed rather
    // than on the old database.
    Fechar();
    auto motor = descricao.motor == DescricaoLigacao::Motor::Embutido ? MotorSqlite::Abrir(descricao, espera)
                                                                      : MotorOdbc::Abrir(descricao, espera);
    if (!motor) return motor.falha();
    motor_ = std::move(*motor);
    return {};
}

namespace {

Falha naoAberta()
{
    return Falha{Origem::BaseDados, QStringLiteral("A ligação à base de dados não está aberta.")};
}

}  // namespace

Resultado<LinhasConsulta> Ligacao::Consultar(const QString& sql)
{
    if (!motor_) return naoAberta();
    return motor_->consultar(sql);
}

Estado Ligacao::ConsultarVarias(const QStringList& textos, const ReceptorLinhas& receber)
{
    if (!motor_) return naoAberta();
    return motor_->consultarVarias(textos, receber);
}

void Ligacao::Fechar()
{
    // Destroying the engine ends its connection; calling this while closed does nothing.
    motor_.reset();
}

}  // namespace m10
