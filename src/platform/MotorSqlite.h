#pragma once

#include "platform/EsperaBd.h"
#include "platform/MotorBd.h"

#include <memory>

struct sqlite3;

namespace m10 {

// A company database of the embedded engine, opened read-only through the
// SQLite library itself: values come out as the file holds them, a query can
// be cancelled or timed out, and a locked file is waited for only so long.
class MotorSqlite final : public MotorBd {
public:
    static Resultado<std::unique_ptr<MotorSqlite>> Abrir(const QString& caminho, const QString& nomeBase,
                                                         EsperaBd espera);
    ~MotorSqlite() override;
    MotorSqlite(const MotorSqlite&) = delete;
    MotorSqlite& operator=(const MotorSqlite&) = delete;

    Resultado<Registos> consultar(const QString& sql) override;

private:
    MotorSqlite(sqlite3* bd, QString nomeBase, EsperaBd espera);
    static int aoProgredir(void* motor);
    static int aoEncontrarBloqueio(void* motor, int tentativas);
    bool interromper();

    sqlite3* bd_;
    QString nomeBase_;
    EsperaBd espera_;
    // Of the query under way.
    std::chrono::steady_clock::time_point inicio_;
    std::chrono::steady_clock::time_point ultimosEventos_;
    Causa interrupcao_ = Causa::Outra;
};

}  // namespace m10
