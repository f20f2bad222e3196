/*
 * Runs every ODBC call of one connection on a thread of its own, so that the caller can keep
 * processing events, cancel, or give up when time runs out. Abrir starts the thread with a shared
 * Partilhado and sends the login as its first task. Each consultar sends a task that executes the
 * statement, describes its columns and reads every row cell by cell through lerCelula. Partilhado
 * holds one pending task, the handles and the statement under way, and executar polls every 50 ms.
 * When the caller gives up, the thread is detached; it keeps Partilhado alive and frees the
 * handles once the driver returns.
 */
#include "platform/MotorOdbc.h"

#include "platform/ControladorOdbc.h"
#include "platform/DiagnosticoOdbc.h"
#include "platform/ErroBaseDados.h"
#include "platform/LoginDaSessao.h"
#include "platform/TextoLigacaoOdbc.h"

#ifdef _WIN32
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <QStringList>

#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace m10 {

// largo and deLargo reinterpret QString's UTF-16 buffers as SQLWCHAR, which holds only while both
// are 16-bit units.
static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters must be UTF-16 units");

namespace {

using Relogio = std::chrono::steady_clock;

// How often executar wakes to check for cancellation and the deadline and to let the caller
// process events.
constexpr auto IntervaloEventos = std::chrono::milliseconds(50);
// The driver gives up a login on its own; this is only a last resort.
constexpr auto FolgaLigacao = std::chrono::seconds(5);

#ifdef _WIN32
// Put in front of the driver's own text when the login fails with SQLSTATE IM002.
const QString ControladorEmFalta = QStringLiteral(
    "Esse controlador não está instalado neste computador: instale o \"ODBC Driver 18 for SQL Server\". ");
#else
const QString ControladorEmFalta =
    QStringLiteral("Esse controlador não está registado no gestor de controladores ODBC (odbcinst.ini). ");
#endif

// The pointer lives only as long as `texto`. It is passed with SQL_NTS, which relies on the null
// that QString keeps after its data.
const SQLWCHAR* largo(const QString& texto)
{
    return reinterpret_cast<const SQLWCHAR*>(texto.utf16());
}

QString deLargo(const SQLWCHAR* texto, qsizetype unidades)
{
    return QString(reinterpret_cast<const QChar*>(texto), unidades);
}

// Every diagnostic record of a handle, read as what they say together.
// `primeiroEstado` gets the first record's SQLSTATE.
ErroMotor diagnostico(SQLSMALLINT tipo, SQLHANDLE alca, FaseOdbc fase, QString* primeiroEstado = nullptr)
{
    QList<RegistoDiagnostico> registos;
    // Record numbers start at 1 and go up until SQLGetDiagRecW stops succeeding, so every record
    // the handle holds is read.
    for (SQLSMALLINT registo = 1;; ++registo) {
        std::array<SQLWCHAR, 6> estado{};
        SQLINTEGER numero = 0;
        std::array<SQLWCHAR, 1024> mensagem{};
        // `comprimento` reports the full message length even when the buffer cut it; it is clamped
        // to 1023 units, so a 1500-unit message keeps its first 1023.
        SQLSMALLINT comprimento = 0;
        const SQLRETURN r = SQLGetDiagRecW(tipo, alca, registo, estado.data(), &numero, mensagem.data(),
                                           static_cast<SQLSMALLINT>(mensagem.size()), &comprimento);
        if (!SQL_SUCCEEDED(r)) break;
        registos.append({deLargo(estado.data(), 5), numero,
                         deLargo(mensagem.data(), std::min<qsizetype>(comprimento, mensagem.size() - 1))});
    }
    // Only the first record's SQLSTATE is handed back, for the caller to compare, as Abrir does
    // with IM002.
    if (primeiroEstado && !registos.isEmpty()) *primeiroEstado = registos.first().estado;
    return erroOdbc(registos, fase);
}

// How a column's values are fetched and kept.
enum class Leitura { Texto, Decimal, Inteiro, Real, RealSimples, Outro };

struct Coluna {
    Leitura leitura;
    // Null for the kinds that are read; for the rest, the only thing stored in their cells.
    const char* descricao;  // of a kind no reading accepts
};

Coluna colunaDoTipo(SQLSMALLINT tipo)
{
    switch (tipo) {
        case SQL_CHAR:
        case SQL_VARCHAR:
        case SQL_LONGVARCHAR:
        case SQL_WCHAR:
        case SQL_WVARCHAR:
        case SQL_WLONGVARCHAR:
            return {Leitura::Texto, nullptr};
        // Fetched as text so that every digit stays exact instead of passing through a double.
        case SQL_DECIMAL:
        case SQL_NUMERIC:
            return {Leitura::Decimal, nullptr};
        case SQL_BIT:
        case SQL_TINYINT:
        case SQL_SMALLINT:
        case SQL_INTEGER:
        case SQL_BIGINT:
            return {Leitura::Inteiro, nullptr};
        case SQL_REAL:
            return {Leitura::RealSimples, nullptr};
        case SQL_FLOAT:
        case SQL_DOUBLE:
            return {Leitura::Real, nullptr};
        // Binary, date and time, identifier and unknown kinds are never fetched; their cells are
        // stored as the description alone.
        case SQL_BINARY:
        case SQL_VARBINARY:
        case SQL_LONGVARBINARY:
            return {Leitura::Outro, "binário"};
        case SQL_DATETIME:
        case SQL_TYPE_DATE:
        case SQL_TYPE_TIME:
        case SQL_TYPE_TIMESTAMP:
        case -154:  // SQL Server's time
        case -155:  // SQL Server's datetimeoffset
            return {Leitura::Outro, "data ou hora"};
        case SQL_GUID:
            return {Leitura::Outro, "identificador"};
        default:
            return {Leitura::Outro, "de tipo desconhecido"};
    }
}

// A statement's handle, freed when it goes out of scope.
struct Instrucao {
    SQLHSTMT alca = SQL_NULL_HSTMT;
    ~Instrucao()
    {
        // Set only after a successful allocation, so a failed one frees nothing.
        if (alca != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, alca);
    }
};

}  // namespace

// What the caller and the connection's thread share. The caller may give up
// and go; the thread then frees everything once the driver lets it go.
struct MotorOdbc::Partilhado {
    // Guards tarefa, feita and fim; the task itself runs without holding it.
    std::mutex trinco;
    std::condition_variable sinal;
    // At most one task waits at a time; executar puts one here and trabalhar takes it out.
    std::function<void()> tarefa;
    bool feita = false;
    bool fim = false;
    std::thread fio;

    // Allocated, used and freed only on the connection's thread.
    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC ligacao = SQL_NULL_HDBC;
    // Tells trabalhar to disconnect before freeing the connection handle.
    bool ligada = false;

    // The statement under way, so that the caller can cancel it.
    std::mutex trincoInstrucao;
    SQLHSTMT instrucao = SQL_NULL_HSTMT;

    void trabalhar()
    {
        for (;;) {
            std::function<void()> agora;
            {
                std::unique_lock<std::mutex> l(trinco);
                // Wakes for a new task or the end. A task handed over just before fim was set
                // still runs, because only an empty tarefa ends the loop.
                sinal.wait(l, [this] { return tarefa || fim; });
                if (!tarefa) break;
                agora = std::move(tarefa);
                tarefa = nullptr;
            }
            // Runs unlocked, so executar can keep polling and cancelarInstrucao can reach the
            // statement.
            agora();
            {
                std::lock_guard<std::mutex> l(trinco);
                feita = true;
            }
            sinal.notify_all();
        }
        // Cleanup runs here, on the thread that made the handles, even after the caller has
        // detached and left.
        if (ligada) SQLDisconnect(ligacao);
        if (ligacao != SQL_NULL_HDBC) SQLFreeHandle(SQL_HANDLE_DBC, ligacao);
        if (ambiente != SQL_NULL_HENV) SQLFreeHandle(SQL_HANDLE_ENV, ambiente);
    }

    void definirInstrucao(SQLHSTMT alca)
    {
        std::lock_guard<std::mutex> l(trincoInstrucao);
        instrucao = alca;
    }

    void cancelarInstrucao()
    {
        std::lock_guard<std::mutex> l(trincoInstrucao);
        // SQLCancel is called from the caller's thread on the statement the connection's thread is
        // running.
        if (instrucao != SQL_NULL_HSTMT) SQLCancel(instrucao);
    }

    // Ends the thread, which frees the connection; nothing may be under way.
    void terminar()
    {
        {
            std::lock_guard<std::mutex> l(trinco);
            fim = true;
        }
        sinal.notify_all();
        // Blocks until the current task, if any, returns. After abandonar the thread is no longer
        // joinable and this only sets fim.
        if (fio.joinable()) fio.join();
    }

    // Leaves the connection to its thread, which ends once its task returns.
    void abandonar()
    {
        // The statement is cancelled first so that the detached thread gets out of the driver
        // sooner.
        cancelarInstrucao();
        {
            std::lock_guard<std::mutex> l(trinco);
            fim = true;
        }
        sinal.notify_all();
        // The thread's lambda holds its own shared pointer, so Partilhado outlives its caller for
        // as long as the thread runs.
        if (fio.joinable()) fio.detach();
    }

    enum class Fim { Feita, Cancelada, TempoEsgotado };

    // Runs `tarefa` on the connection's thread and waits for it, breathing,
    // until it is done, cancelled or out of time; in the last two cases the
    // connection is abandoned.
    Fim executar(std::function<void()> novaTarefa, Relogio::duration limite, const EsperaBd& espera)
    {
        {
            std::lock_guard<std::mutex> l(trinco);
            tarefa = std::move(novaTarefa);
            feita = false;
        }
        sinal.notify_all();
        // The deadline counts from the hand-over, so queue time and driver time both count.
        const Relogio::time_point prazo = Relogio::now() + limite;
        std::unique_lock<std::mutex> l(trinco);
        for (;;) {
            // The lock is released during the wait, and true means the task finished.
            if (sinal.wait_for(l, IntervaloEventos, [this] { return feita; })) return Fim::Feita;
            l.unlock();
            Fim fimEspera = Fim::Feita;
            // Cancellation is checked before the deadline, so when both apply the result is
            // Cancelada.
            if (espera.cancelado && espera.cancelado())
                fimEspera = Fim::Cancelada;
            else if (Relogio::now() >= prazo)
                fimEspera = Fim::TempoEsgotado;
            if (fimEspera != Fim::Feita) {
                // After this, fio is no longer joinable, and consultar reports a lost connection
                // on its next call.
                abandonar();
                return fimEspera;
            }
            // Runs without the lock, so a slow event handler never holds up the thread's report.
            if (espera.processarEventos) espera.processarEventos();
            l.lock();
        }
    }
};

namespace {

// Reads one column of the current row into the result. A value the driver
// cannot hand over whole is a failure, never a shorter or empty one.
bool lerCelula(SQLHSTMT instrucao, SQLUSMALLINT indice, const Coluna& coluna, Registos& registos)
{
    SQLLEN indicador = 0;
    switch (coluna.leitura) {
        case Leitura::Inteiro: {
            SQLBIGINT valor = 0;
            // For fixed-size C types the buffer length argument is ignored, so 0 is passed.
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_SBIGINT, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarInteiro(valor);
            return true;
        }
        case Leitura::Real: {
            SQLDOUBLE valor = 0;
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_DOUBLE, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarReal(valor);
            return true;
        }
        case Leitura::RealSimples: {
            SQLREAL valor = 0;
            if (!SQL_SUCCEEDED(SQLGetData(instrucao, indice, SQL_C_FLOAT, &valor, 0, &indicador)))
                return false;
            if (indicador == SQL_NULL_DATA)
                registos.acrescentarNulo();
            else
                registos.acrescentarRealSimples(valor);
            return true;
        }
        case Leitura::Decimal: {
            // Exact decimal text: at most 38 digits, a sign and a point.
            std::array<char, 128> texto{};
            // At most 38 digits, a sign and a point come to 40 characters, well within 128.
            const SQLRETURN r = SQLGetData(instrucao, indice, SQL_C_CHAR, texto.data(),
                                           static_cast<SQLLEN>(texto.size()), &indicador);
            if (!SQL_SUCCEEDED(r)) return false;
            if (indicador == SQL_NULL_DATA) {
                registos.acrescentarNulo();
                return true;
            }
            // `indicador` is the length without the terminating null. A value of 128 or more, or
            // an unknown total, means the text was cut, and that counts as a failure.
            if (indicador == SQL_NO_TOTAL || indicador >= static_cast<SQLLEN>(texto.size())) return false;
            registos.acrescentarDecimal(QByteArrayView(texto.data(), indicador));
            return true;
        }
        case Leitura::Texto: {
            // Read in pieces until the driver says it has given everything.
            std::array<SQLWCHAR, 2048> pedaco{};
            // The capacity is in bytes: 2048 units make 4096 bytes, and one unit of it goes to the
            // null.
            const SQLLEN capacidade = static_cast<SQLLEN>(pedaco.size() * sizeof(SQLWCHAR));
            QString todo;
            bool partido = false;
            for (;;) {
                const SQLRETURN r =
                    SQLGetData(instrucao, indice, SQL_C_WCHAR, pedaco.data(), capacidade, &indicador);
                // SQL_NO_DATA after a piece means the previous piece was the last one.
                if (r == SQL_NO_DATA && partido) break;
                if (!SQL_SUCCEEDED(r)) return false;
                if (indicador == SQL_NULL_DATA) {
                    registos.acrescentarNulo();
                    return true;
                }
                // The remainder fits when it needs at most 4094 bytes. For example, a 5000-unit
                // text arrives as 2047 + 2047 + 906 units, with indicators of 10000, 5906 and 1812
                // bytes.
                const bool inteiro =
                    indicador != SQL_NO_TOTAL && indicador <= capacidade - SQLLEN(sizeof(SQLWCHAR));
                const qsizetype unidades = inteiro ? indicador / SQLLEN(sizeof(SQLWCHAR))
                                                   : static_cast<qsizetype>(pedaco.size()) - 1;
                if (inteiro && !partido) {
                    registos.acrescentarTexto(
                        QStringView(reinterpret_cast<const char16_t*>(pedaco.data()), unidades));
                    return true;
                }
                todo.append(deLargo(pedaco.data(), unidades));
                partido = true;
                if (inteiro) break;
            }
            registos.acrescentarTexto(QStringView(todo));
            return true;
        }
        case Leitura::Outro:
            registos.acrescentarOutro(coluna.descricao);
            return true;
    }
    // Reached only for a value outside the enumeration.
    return false;
}

}  // namespace

Resultado<std::unique_ptr<MotorBd>> MotorOdbc::Abrir(const DescricaoLigacao& descricao, EsperaBd espera)
{
    // A text that cannot be built fails before any thread starts.
    auto texto = textoLigacaoOdbc(descricao);
    if (!texto) return texto.falha();
    const QString textoLigacao = std::move(*texto);
    const std::chrono::seconds tempoLigacao = descricao.tempoLigacao;

    auto partilhado = std::make_shared<Partilhado>();
    Partilhado* p = partilhado.get();
    // The thread gets its own copy of the shared pointer, which keeps `p` valid for every task
    // even if the caller leaves.
    p->fio = std::thread([partilhado] { partilhado->trabalhar(); });

    // Shared, so that an abandoned login can still write into them after Abrir has returned.
    auto erro = std::make_shared<std::optional<ErroMotor>>();
    auto estado = std::make_shared<QString>();
    const Partilhado::Fim fim = p->executar(
        [p, erro, estado, textoLigacao, tempoLigacao] {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &p->ambiente))) {
                *erro = ErroMotor{
                    Causa::Outra, {}, QStringLiteral("O gestor de controladores ODBC não respondeu.")};
                return;
            }
            // Asks for ODBC 3 behaviour before the connection handle is allocated.
            SQLSetEnvAttr(p->ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, p->ambiente, &p->ligacao))) {
                *erro = diagnostico(SQL_HANDLE_ENV, p->ambiente, FaseOdbc::Ligacao);
                return;
            }
            // The driver's own login limit; executar waits FolgaLigacao longer before it gives up.
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_LOGIN_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(tempoLigacao.count())), 0);
            // The connection is asked to be read-only.
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_ACCESS_MODE,
                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
            const SQLRETURN r =
                SQLDriverConnectW(p->ligacao, nullptr, const_cast<SQLWCHAR*>(largo(textoLigacao)), SQL_NTS,
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
            if (!SQL_SUCCEEDED(r)) {
                *erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, FaseOdbc::Ligacao, estado.get());
                return;
            }
            p->ligada = true;
        },
        tempoLigacao + FolgaLigacao, espera);

    QString introducao = introducaoLigar(descricao.baseDados, descricao.servidor);
    // Which driver was asked for: a Windows machine may have several, or none.
    if (!descricao.controlador.isEmpty())
        introducao += QStringLiteral(" com o controlador ODBC \"%1\"").arg(descricao.controlador);
    // A Windows login of the signed-in user: that user, and no password left out.
    const bool loginWindows = descricao.autenticacao == ModoAutenticacao::Windows;
    // Only a Windows login through the SQL Server driver family is reported with the signed-in
    // user's name.
    const bool daSessao =
        loginWindows && familiaControlador(descricao.controlador) == FamiliaControlador::SqlServer;
    const ContextoErro contexto{tempoLigacao,
                                daSessao ? utilizadorSessaoWindows() : descricao.utilizador,
                                !daSessao && descricao.password.isEmpty(),
                                descricao.encriptacao,
                                descricao.controlador,
                                loginWindows};
    // On cancel or time out the thread was already detached by executar, so it is not joined here.
    if (fim == Partilhado::Fim::Cancelada) return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);
    if (fim == Partilhado::Fim::TempoEsgotado)
        return falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, contexto);
    if (*erro) {
        // The login task has finished, so joining is quick, and the thread frees whatever handles
        // were allocated.
        partilhado->terminar();
        // IM002: the driver manager does not know the driver at all.
        if (*estado == u"IM002") (*erro)->texto = ControladorEmFalta + (*erro)->texto;
        return falhaBaseDados(**erro, introducao, contexto);
    }
    // From here on, the new MotorOdbc owns the thread.
    return std::unique_ptr<MotorBd>(new MotorOdbc(std::move(partilhado),
                                                  introducaoConsulta(descricao.baseDados, descricao.servidor),
                                                  descricao.limiteConsulta, std::move(espera)));
}

MotorOdbc::MotorOdbc(std::shared_ptr<Partilhado> partilhado, QString introducaoConsulta,
                     std::chrono::seconds limiteConsulta, EsperaBd espera)
    : partilhado_(std::move(partilhado)),
      introducaoConsulta_(std::move(introducaoConsulta)),
      limiteConsulta_(limiteConsulta),
      espera_(std::move(espera))
{
}

MotorOdbc::~MotorOdbc()
{
    // Joins the thread, which disconnects and frees the handles. If the thread was abandoned, this
    // only marks the end.
    partilhado_->terminar();
}

Resultado<Registos> MotorOdbc::consultar(const QString& sql)
{
    const QString& introducao = introducaoConsulta_;
    // A detached thread means an earlier wait was abandoned, so the connection can no longer be
    // used.
    if (!partilhado_->fio.joinable()) return falhaBaseDados({Causa::LigacaoPerdida, {}, {}}, introducao);
    // Checked before sending, so a cancelled caller never starts a query.
    if (espera_.cancelado && espera_.cancelado())
        return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);

    struct Saida {
        Registos registos;
        std::optional<ErroMotor> erro;
    };
    auto saida = std::make_shared<Saida>();
    Partilhado* p = partilhado_.get();
    // The same limit serves as the statement's query timeout and as executar's wait, and the
    // driver normally stops first.
    const auto limite = limiteConsulta_;
    const Partilhado::Fim fim = p->executar(
        [p, saida, sql, limite] {
            Instrucao instrucao;
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, p->ligacao, &instrucao.alca))) {
                // Reset so that the Instrucao destructor frees nothing.
                instrucao.alca = SQL_NULL_HSTMT;
                saida->erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, FaseOdbc::Consulta);
                return;
            }
            SQLSetStmtAttr(instrucao.alca, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(limite.count())), 0);
            p->definirInstrucao(instrucao.alca);
            // Declared after `instrucao`, so it is destroyed first: the statement is unregistered
            // before it is freed, and cancelarInstrucao never sees a freed handle.
            struct Limpeza {
                Partilhado* p;
                ~Limpeza() { p->definirInstrucao(SQL_NULL_HSTMT); }
            } limpeza{p};
            auto falhar = [&] {
                saida->erro = diagnostico(SQL_HANDLE_STMT, instrucao.alca, FaseOdbc::Consulta);
            };

            SQLRETURN r = SQLExecDirectW(instrucao.alca, const_cast<SQLWCHAR*>(largo(sql)), SQL_NTS);
            // Execution returning SQL_NO_DATA leaves saida->registos default.
            if (r == SQL_NO_DATA) return;  // a statement without rows
            if (!SQL_SUCCEEDED(r)) return falhar();

            SQLSMALLINT numeroColunas = 0;
            if (!SQL_SUCCEEDED(SQLNumResultCols(instrucao.alca, &numeroColunas))) return falhar();
            QStringList nomes;
            std::vector<Coluna> colunas;
            for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
                std::array<SQLWCHAR, 256> nome{};
                SQLSMALLINT comprimento = 0, tipo = 0, casas = 0, nulo = 0;
                SQLULEN tamanho = 0;
                if (!SQL_SUCCEEDED(SQLDescribeColW(instrucao.alca, c, nome.data(),
                                                   static_cast<SQLSMALLINT>(nome.size()), &comprimento, &tipo,
                                                   &tamanho, &casas, &nulo)))
                    return falhar();
                // Clamped to 255 units in case the name was cut.
                nomes << deLargo(nome.data(), std::min<qsizetype>(comprimento, nome.size() - 1));
                colunas.push_back(colunaDoTipo(tipo));
            }
            Registos registos(nomes);
            while ((r = SQLFetch(instrucao.alca)) != SQL_NO_DATA) {
                if (!SQL_SUCCEEDED(r)) return falhar();
                for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
                    // falhar sets the error from the statement's diagnostics, and the column name
                    // goes in front. When the diagnostics say nothing, trimmed() removes the
                    // trailing space.
                    if (!lerCelula(instrucao.alca, c, colunas[c - 1], registos)) {
                        falhar();
                        saida->erro->texto =
                            QStringLiteral("Não foi possível ler intacto o valor da coluna %1. %2")
                                .arg(nomes[c - 1], saida->erro->texto)
                                .trimmed();
                        return;
                    }
                }
            }
            // Rows are handed over only after every row has been read, so a failure never returns
            // some of them.
            saida->registos = std::move(registos);
        },
        limite, espera_);

    if (fim == Partilhado::Fim::Cancelada) return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);
    if (fim == Partilhado::Fim::TempoEsgotado)
        return falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, {limite, {}, false});
    if (saida->erro) return falhaBaseDados(*saida->erro, introducao, {limite, {}, false});
    return std::move(saida->registos);
}

}  // namespace m10
