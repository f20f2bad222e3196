#pragma once

#include "declaration/Falha.h"
#include "platform/motores/ChamadasOdbc.h"
#include "platform/motores/EsperaBd.h"

#include <QString>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

namespace m10 {

// An ODBC connection and the thread every call of it runs on, so that its
// caller can keep a window alive, cancel, and give up at the time limit even
// when the server never answers. What the caller and the thread share: the
// caller may give up and go, and the thread then frees everything once the
// driver lets it go. Made and started by its owner, through a shared_ptr
// both hold.
class FioLigacaoOdbc {
public:
    using Cronometro = std::chrono::steady_clock;

    // The thread's loop: runs each task given, then frees the connection.
    void trabalhar();
    // The statement under way, so that the caller can cancel it.
    void definirInstrucao(SQLHSTMT alca);
    void cancelarInstrucao();
    // Ends the thread, which frees the connection; nothing may be under way.
    void terminar();
    // Leaves the connection to its thread, which ends once its task returns.
    void abandonar();

    enum class Fim { Feita, Cancelada, TempoEsgotado };
    // Runs `tarefa` on the connection's thread and waits for it, breathing,
    // until it is done, cancelled or out of time; in the last two cases the
    // connection is abandoned.
    Fim executar(std::function<void()> novaTarefa, Cronometro::duration limite, const EsperaBd& espera);

    std::thread fio;
    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC ligacao = SQL_NULL_HDBC;
    bool ligada = false;

private:
    std::mutex exclusao_;
    std::condition_variable sinal_;
    std::function<void()> tarefa_;
    bool feita_ = false;
    bool fim_ = false;
    std::mutex exclusaoInstrucao_;
    SQLHSTMT instrucao_ = SQL_NULL_HSTMT;
};

// How a query on the connection's thread ended: `feita` when the thread
// finished it (and what it wrote may be read), the failure if there is one.
struct DesfechoConsulta {
    bool feita = false;
    std::optional<Falha> falha;
};

// Runs `ler` on a new statement of the connection, on its thread, and waits
// for it within `limite`; the caller may cancel the statement meanwhile.
// `introducao` leads every failure: which database of which server.
DesfechoConsulta consultarNoFio(FioLigacaoOdbc& fio, const QString& introducao, std::chrono::seconds limite,
                                const EsperaBd& espera,
                                std::function<std::optional<ErroMotor>(SQLHSTMT)> ler);

}  // namespace m10
