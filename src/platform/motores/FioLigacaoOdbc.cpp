/*
 * Runs every ODBC call of one connection on its own thread, which takes one task at a time through
 * exclusao_, sinal_ and the tarefa_ and feita_ flags. executar posts a task and waits in 50 ms
 * slices, running the caller's events and checking cancel and deadline between slices. On cancel
 * or timeout, abandonar cancels the running statement and detaches the thread, so the caller
 * returns while the thread ends by itself and then frees the handles. consultarNoFio wraps
 * executar for one statement and turns its outcome into a Falha.
 */
#include "platform/motores/FioLigacaoOdbc.h"

#include "platform/motores/ErroBaseDados.h"

namespace m10 {
namespace {

// How often a waiting caller wakes to run its events and check the cancel and the deadline.
constexpr auto IntervaloEventos = std::chrono::milliseconds(50);

}  // namespace

void FioLigacaoOdbc::trabalhar()
{
    for (;;) {
        std::function<void()> agora;
        {
            std::unique_lock<std::mutex> l(exclusao_);
            // A task posted together with fim_ is still run; the loop ends only when fim_ is set
            // and no task is left.
            sinal_.wait(l, [this] { return tarefa_ || fim_; });
            if (!tarefa_) break;
            // The task is moved out and the lock released before it runs, so executar can keep
            // polling feita_ meanwhile.
            agora = std::move(tarefa_);
            tarefa_ = nullptr;
        }
        agora();
        {
            std::lock_guard<std::mutex> l(exclusao_);
            feita_ = true;
        }
        sinal_.notify_all();
    }
    // Reached only after the loop: the handles are freed on this thread, after its last task,
    // whether the owner joined or detached it.
    if (ligada) SQLDisconnect(ligacao);
    if (ligacao != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, ligacao);
    if (ambiente != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
}

void FioLigacaoOdbc::definirInstrucao(SQLHSTMT alca)
{
    std::lock_guard<std::mutex> l(exclusaoInstrucao_);
    instrucao_ = alca;
}

// With no statement under way, nothing is cancelled.
void FioLigacaoOdbc::cancelarInstrucao()
{
    std::lock_guard<std::mutex> l(exclusaoInstrucao_);
    if (instrucao_ != SQL_NULL_HSTMT) SQLCancel(instrucao_);
}

void FioLigacaoOdbc::terminar()
{
    {
        std::lock_guard<std::mutex> l(exclusao_);
        fim_ = true;
    }
    sinal_.notify_all();
    // Blocks until the current task returns, so a driver call that never returns would hold the
    // caller here.
    if (fio.joinable()) fio.join();
}

void FioLigacaoOdbc::abandonar()
{
    cancelarInstrucao();
    {
        std::lock_guard<std::mutex> l(exclusao_);
        fim_ = true;
    }
    sinal_.notify_all();
    // Once detached, the thread frees the connection whenever the driver lets its task return.
    if (fio.joinable()) fio.detach();
}

FioLigacaoOdbc::Fim FioLigacaoOdbc::executar(std::function<void()> novaTarefa, Cronometro::duration limite,
                                             const EsperaBd& espera)
{
    {
        std::lock_guard<std::mutex> l(exclusao_);
        tarefa_ = std::move(novaTarefa);
        feita_ = false;
    }
    sinal_.notify_all();
    // Example: limite 30 s and no cancel, about 600 slices pass before TempoEsgotado, even if the
    // driver never answers.
    const Cronometro::time_point prazo = Cronometro::now() + limite;
    std::unique_lock<std::mutex> l(exclusao_);
    for (;;) {
        if (sinal_.wait_for(l, IntervaloEventos, [this] { return feita_; })) return Fim::Feita;
        l.unlock();
        Fim fimEspera = Fim::Feita;
        // Cancel is checked before the deadline, so a cancel asked as time runs out is reported as
        // Cancelada.
        if (espera.cancelado && espera.cancelado())
            fimEspera = Fim::Cancelada;
        else if (Cronometro::now() >= prazo)
            fimEspera = Fim::TempoEsgotado;
        if (fimEspera != Fim::Feita) {
            abandonar();
            return fimEspera;
        }
        if (espera.processarEventos) espera.processarEventos();
        l.lock();
    }
}

DesfechoConsulta consultarNoFio(FioLigacaoOdbc& fio, const QString& introducao, std::chrono::seconds limite,
                                const EsperaBd& espera, std::function<std::optional<ErroMotor>(SQLHSTMT)> ler)
{
    // An abandoned or ended thread is not joinable: the connection counts as lost and nothing is
    // posted.
    if (!fio.fio.joinable()) return {false, falhaBaseDados({Causa::LigacaoPerdida, {}, {}}, introducao)};
    if (espera.cancelado && espera.cancelado())
        return {false, falhaBaseDados({Causa::Cancelada, {}, {}}, introducao)};

    // Held through a shared_ptr because the task may still run after a timeout or cancel, when
    // this frame is gone.
    auto erro = std::make_shared<std::optional<ErroMotor>>();
    FioLigacaoOdbc* p = &fio;
    const FioLigacaoOdbc::Fim fim = p->executar(
        [p, erro, limite, ler = std::move(ler)] {
            InstrucaoOdbc instrucao;
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, p->ligacao, &instrucao.alca))) {
                instrucao.alca = SQL_NULL_HSTMT;
                *erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, FaseOdbc::Consulta);
                return;
            }
            // The statement's own timeout is the same limite, in seconds.
            SQLSetStmtAttr(instrucao.alca, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(limite.count())), 0);
            // Published so that abandonar can cancel it, and cleared once ler returns.
            p->definirInstrucao(instrucao.alca);
            *erro = ler(instrucao.alca);
            p->definirInstrucao(SQL_NULL_HSTMT);
        },
        limite, espera);

    const ContextoErro contexto{limite, {}, false};
    // Cancel and timeout leave feita false: the thread may still be writing what ler fills, so the
    // caller must not read it.
    if (fim == FioLigacaoOdbc::Fim::Cancelada)
        return {false, falhaBaseDados({Causa::Cancelada, {}, {}}, introducao)};
    if (fim == FioLigacaoOdbc::Fim::TempoEsgotado)
        return {false, falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, contexto)};
    // The thread finished: an engine error still fails the query, but what ler wrote may be read.
    if (*erro) return {true, falhaBaseDados(**erro, introducao, contexto)};
    return {true, std::nullopt};
}

}  // namespace m10
