#pragma once

#include "platform/motores/DescricaoLigacao.h"
#include "platform/motores/EsperaBd.h"
#include "platform/motores/MotorBd.h"

#include <memory>

struct sqlite3;

namespace m10 {

// A company database of the embedded engine, opened read-only through the
// SQLite library itself: values come out as the file holds them, a query can
// be cancelled or timed out, and a locked file is waited for only so long.
class MotorSqlite final : public MotorBd {
public:
    // The description's database file, its name for messages and its query limit.
    static Resultado<std::unique_ptr<MotorBd>> Abrir(const DescricaoLigacao& descricao, EsperaBd espera);
    ~MotorSqlite() override;
    MotorSqlite(const MotorSqlite&) = delete;
    MotorSqlite& operator=(const MotorSqlite&) = delete;

    Resultado<LinhasConsulta> consultar(const QString& sql) override;

private:
    MotorSqlite(sqlite3* bd, QString nomeBase, std::chrono::seconds limiteConsulta, EsperaBd espera);
    static int aoProgredir(void* motor);
    static int aoEncontrarBloqueio(void* motor, int tentativas);
    bool interromper();

    sqlite3* bd_;
    QString nomeBase_;
    std::chrono::seconds limiteConsulta_;
    EsperaBd espera_;
    // How long the connection has waited for a lock, all its queries together.
    std::chrono::milliseconds bloqueioEsperado_{0};
    // Of the query under way.
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultimosEventos_;
    Causa interrupcao_ = Causa::Outra;
};

}  // namespace m10
