#include "platform/motores/MotorOdbc.h"

#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/DiagnosticoOdbc.h"
#include "platform/motores/ErroBaseDados.h"
#include "platform/motores/LoginDaSessao.h"
#include "platform/motores/TextoLigacaoOdbc.h"

#include <QtGlobal>

#ifdef Q_OS_WIN
#include <windows.h>
#endif
#include <sql.h>
#include <sqlext.h>

#include <QStringList>

#include <array>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

namespace m10 {

static_assert(sizeof(SQLWCHAR) == sizeof(char16_t), "ODBC's wide characters must be UTF-16 units");

namespace {

using Relogio = std::chrono::steady_clock;

constexpr auto IntervaloEventos = std::chrono::milliseconds(50);
// The driver gives up a login on its own; this is only a last resort.
constexpr auto FolgaLigacao = std::chrono::seconds(5);

#ifdef Q_OS_WIN
const QString ControladorEmFalta =
    QStringLiteral("Esse controlador não está instalado neste computador: instale o \"%1\". ")
        .arg(ControladorSqlServerRecomendado);
#else
const QString ControladorEmFalta =
    QStringLiteral("Esse controlador não está registado no gestor de controladores ODBC (odbcinst.ini). ");
#endif

const SQLWCHAR* largo(const QString& texto)
{
    return reinterpret_cast<const SQLWCHAR*>(texto.utf16());
}

QString deLargo(const SQLWCHAR* texto, qsizetype unidades)
{
    return QString(reinterpret_cast<const QChar*>(texto), unidades);
}

// Every diagnostic record of a handle.
QList<RegistoDiagnostico> registosDiagnostico(SQLSMALLINT tipo, SQLHANDLE alca)
{
    QList<RegistoDiagnostico> registos;
    for (SQLSMALLINT registo = 1;; ++registo) {
        std::array<SQLWCHAR, 6> estado{};
        SQLINTEGER numero = 0;
        std::array<SQLWCHAR, 1024> mensagem{};
        SQLSMALLINT comprimento = 0;
        const SQLRETURN r = SQLGetDiagRecW(tipo, alca, registo, estado.data(), &numero, mensagem.data(),
                                           static_cast<SQLSMALLINT>(mensagem.size()), &comprimento);
        if (!SQL_SUCCEEDED(r)) break;
        registos.append({deLargo(estado.data(), 5), numero,
                         deLargo(mensagem.data(), std::min<qsizetype>(comprimento, mensagem.size() - 1))});
    }
    return registos;
}

// Every diagnostic record of a handle, read as what they say together.
// `primeiroEstado` gets the first record's SQLSTATE.
ErroMotor diagnostico(SQLSMALLINT tipo, SQLHANDLE alca, FaseOdbc fase, QString* primeiroEstado = nullptr)
{
    const QList<RegistoDiagnostico> registos = registosDiagnostico(tipo, alca);
    if (primeiroEstado && !registos.isEmpty()) *primeiroEstado = registos.first().estado;
    return erroOdbc(registos, fase);
}

// What a statement's call that did not end in SQL_NO_DATA says: nothing when
// it succeeded or only warned, its error otherwise. A driver may pass on a
// server's error as a success "with information" (FreeTDS does, for an
// error after a row it has fetched).
std::optional<ErroMotor> erroDaChamada(SQLRETURN r, SQLHSTMT instrucao)
{
    if (r == SQL_SUCCESS) return std::nullopt;
    const QList<RegistoDiagnostico> registos = registosDiagnostico(SQL_HANDLE_STMT, instrucao);
    if (r == SQL_SUCCESS_WITH_INFO && soAvisos(registos)) return std::nullopt;
    return erroOdbc(registos, FaseOdbc::Consulta);
}

// How a column's values are fetched and kept.
enum class Leitura { Texto, Decimal, Inteiro, Real, RealSimples, Outro };

struct Coluna {
    Leitura leitura;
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
        if (alca != SQL_NULL_HSTMT) SQLFreeHandle(SQL_HANDLE_STMT, alca);
    }
};

}  // namespace

// What the caller and the connection's thread share. The caller may give up
// and go; the thread then frees everything once the driver lets it go.
struct MotorOdbc::Partilhado {
    std::mutex trinco;
    std::condition_variable sinal;
    std::function<void()> tarefa;
    bool feita = false;
    bool fim = false;
    std::thread fio;

    SQLHENV ambiente = SQL_NULL_HENV;
    SQLHDBC ligacao = SQL_NULL_HDBC;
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
                sinal.wait(l, [this] { return tarefa || fim; });
                if (!tarefa) break;
                agora = std::move(tarefa);
                tarefa = nullptr;
            }
            agora();
            {
                std::lock_guard<std::mutex> l(trinco);
                feita = true;
            }
            sinal.notify_all();
        }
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
        if (fio.joinable()) fio.join();
    }

    // Leaves the connection to its thread, which ends once its task returns.
    void abandonar()
    {
        cancelarInstrucao();
        {
            std::lock_guard<std::mutex> l(trinco);
            fim = true;
        }
        sinal.notify_all();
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
        const Relogio::time_point prazo = Relogio::now() + limite;
        std::unique_lock<std::mutex> l(trinco);
        for (;;) {
            if (sinal.wait_for(l, IntervaloEventos, [this] { return feita; })) return Fim::Feita;
            l.unlock();
            Fim fimEspera = Fim::Feita;
            if (espera.cancelado && espera.cancelado())
                fimEspera = Fim::Cancelada;
            else if (Relogio::now() >= prazo)
                fimEspera = Fim::TempoEsgotado;
            if (fimEspera != Fim::Feita) {
                abandonar();
                return fimEspera;
            }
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
            const SQLRETURN r = SQLGetData(instrucao, indice, SQL_C_CHAR, texto.data(),
                                           static_cast<SQLLEN>(texto.size()), &indicador);
            if (!SQL_SUCCEEDED(r)) return false;
            if (indicador == SQL_NULL_DATA) {
                registos.acrescentarNulo();
                return true;
            }
            if (indicador == SQL_NO_TOTAL || indicador >= static_cast<SQLLEN>(texto.size())) return false;
            registos.acrescentarDecimal(QByteArrayView(texto.data(), indicador));
            return true;
        }
        case Leitura::Texto: {
            // Read in pieces until the driver says it has given everything.
            std::array<SQLWCHAR, 2048> pedaco{};
            const SQLLEN capacidade = static_cast<SQLLEN>(pedaco.size() * sizeof(SQLWCHAR));
            QString todo;
            bool partido = false;
            for (;;) {
                const SQLRETURN r =
                    SQLGetData(instrucao, indice, SQL_C_WCHAR, pedaco.data(), capacidade, &indicador);
                if (r == SQL_NO_DATA && partido) break;
                if (!SQL_SUCCEEDED(r)) return false;
                if (indicador == SQL_NULL_DATA) {
                    registos.acrescentarNulo();
                    return true;
                }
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
    return false;
}

// A query's text as ODBC's wide functions take it, with its length: a NUL
// inside an employee number must not end the request early.
SQLWCHAR* textoSql(const QString& sql)
{
    return const_cast<SQLWCHAR*>(largo(sql));
}

SQLINTEGER comprimentoSql(const QString& sql)
{
    return static_cast<SQLINTEGER>(sql.size());
}

// Reads the current result, of `numeroColunas` columns, whole into
// `registos`.
std::optional<ErroMotor> lerResultado(SQLHSTMT instrucao, SQLSMALLINT numeroColunas, Registos& registos)
{
    QStringList nomes;
    std::vector<Coluna> colunas;
    for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
        std::array<SQLWCHAR, 256> nome{};
        SQLSMALLINT comprimento = 0, tipo = 0, casas = 0, nulo = 0;
        SQLULEN tamanho = 0;
        if (!SQL_SUCCEEDED(SQLDescribeColW(instrucao, c, nome.data(), static_cast<SQLSMALLINT>(nome.size()),
                                           &comprimento, &tipo, &tamanho, &casas, &nulo)))
            return diagnostico(SQL_HANDLE_STMT, instrucao, FaseOdbc::Consulta);
        nomes << deLargo(nome.data(), std::min<qsizetype>(comprimento, nome.size() - 1));
        colunas.push_back(colunaDoTipo(tipo));
    }
    Registos lidos(nomes);
    SQLRETURN r = SQL_SUCCESS;
    while ((r = SQLFetch(instrucao)) != SQL_NO_DATA) {
        if (std::optional<ErroMotor> erro = erroDaChamada(r, instrucao)) return erro;
        for (SQLUSMALLINT c = 1; c <= numeroColunas; ++c) {
            if (!lerCelula(instrucao, c, colunas[c - 1], lidos)) {
                ErroMotor erro = diagnostico(SQL_HANDLE_STMT, instrucao, FaseOdbc::Consulta);
                erro.texto = QStringLiteral("Não foi possível ler intacto o valor da coluna %1. %2")
                                 .arg(nomes[c - 1], erro.texto)
                                 .trimmed();
                return erro;
            }
        }
    }
    registos = std::move(lidos);
    return std::nullopt;
}

// The queries of the first request of a sequence, at most.
constexpr int InstrucoesPrimeiroPedido = 8;

// Between the queries of one request: SQL Server takes it as the end of a statement.
const QString SeparadorConsultas = QStringLiteral(";\n");

// Where the request that begins with the query at `inicio` ends: up to
// `instrucoes` queries within the byte limit, and at least that one.
qsizetype fimDoPedido(const QStringList& textos, qsizetype inicio, int instrucoes, const LoteConsultas& lote)
{
    constexpr auto bytesUnidade = static_cast<qsizetype>(sizeof(SQLWCHAR));
    qsizetype fim = inicio + 1;
    qsizetype bytes = textos[inicio].size() * bytesUnidade;
    while (fim < textos.size() && fim - inicio < instrucoes) {
        bytes += (SeparadorConsultas.size() + textos[fim].size()) * bytesUnidade;
        if (bytes > lote.bytes) break;
        ++fim;
    }
    return fim;
}

// The rows of each of the `esperados` queries of `pedido`, in order, into
// `resultados`. An error in any of them is the request's failure, whether
// the server went on with the others or not; `resultados` then keeps those
// before it. A result without columns answers none of the queries (a
// message, a count). A number of results other than the queries' leaves
// `resultados` empty and `emparelhados` false: which query a result answers
// is then unknown (FreeTDS drops a query's result without rows when the
// server does not count them, as under SET NOCOUNT ON).
std::optional<ErroMotor> lerPedido(SQLHSTMT instrucao, const QString& pedido, qsizetype esperados,
                                   std::vector<Registos>& resultados, bool& emparelhados)
{
    emparelhados = true;
    SQLRETURN r = SQLExecDirectW(instrucao, textoSql(pedido), comprimentoSql(pedido));
    for (bool primeiro = true;; primeiro = false, r = SQLMoreResults(instrucao)) {
        if (r == SQL_NO_DATA) {
            if (primeiro) continue;  // the first statement changed rows; others may follow
            break;
        }
        if (std::optional<ErroMotor> erro = erroDaChamada(r, instrucao)) return erro;
        SQLSMALLINT colunas = 0;
        if (std::optional<ErroMotor> erro = erroDaChamada(SQLNumResultCols(instrucao, &colunas), instrucao))
            return erro;
        if (colunas == 0) continue;
        if (static_cast<qsizetype>(resultados.size()) == esperados) break;
        Registos registos;
        if (std::optional<ErroMotor> erro = lerResultado(instrucao, colunas, registos)) return erro;
        resultados.push_back(std::move(registos));
    }
    if (static_cast<qsizetype>(resultados.size()) != esperados || r != SQL_NO_DATA) {
        resultados.clear();
        emparelhados = false;
    }
    return std::nullopt;
}

// How a query on the connection's thread ended: `feita` when the thread
// finished it (and what it wrote may be read), the failure if there is one.
struct DesfechoConsulta {
    bool feita = false;
    std::optional<Falha> falha;
};

// Runs `ler` on a new statement of the connection, on its thread, and waits
// for it within `limite`; the caller may cancel the statement meanwhile.
DesfechoConsulta consultarNoFio(MotorOdbc::Partilhado& partilhado, const QString& introducao,
                                std::chrono::seconds limite, const EsperaBd& espera,
                                std::function<std::optional<ErroMotor>(SQLHSTMT)> ler)
{
    if (!partilhado.fio.joinable())
        return {false, falhaBaseDados({Causa::LigacaoPerdida, {}, {}}, introducao)};
    if (espera.cancelado && espera.cancelado())
        return {false, falhaBaseDados({Causa::Cancelada, {}, {}}, introducao)};

    auto erro = std::make_shared<std::optional<ErroMotor>>();
    MotorOdbc::Partilhado* p = &partilhado;
    const MotorOdbc::Partilhado::Fim fim = p->executar(
        [p, erro, limite, ler = std::move(ler)] {
            Instrucao instrucao;
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, p->ligacao, &instrucao.alca))) {
                instrucao.alca = SQL_NULL_HSTMT;
                *erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, FaseOdbc::Consulta);
                return;
            }
            SQLSetStmtAttr(instrucao.alca, SQL_ATTR_QUERY_TIMEOUT,
                           reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(limite.count())), 0);
            p->definirInstrucao(instrucao.alca);
            *erro = ler(instrucao.alca);
            p->definirInstrucao(SQL_NULL_HSTMT);
        },
        limite, espera);

    const ContextoErro contexto{limite, {}, false};
    if (fim == MotorOdbc::Partilhado::Fim::Cancelada)
        return {false, falhaBaseDados({Causa::Cancelada, {}, {}}, introducao)};
    if (fim == MotorOdbc::Partilhado::Fim::TempoEsgotado)
        return {false, falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, contexto)};
    if (*erro) return {true, falhaBaseDados(**erro, introducao, contexto)};
    return {true, std::nullopt};
}

}  // namespace

Resultado<std::unique_ptr<MotorBd>> MotorOdbc::Abrir(const DescricaoLigacao& descricao, EsperaBd espera)
{
    auto texto = textoLigacaoOdbc(descricao);
    if (!texto) return texto.falha();
    const QString textoLigacao = std::move(*texto);
    const std::chrono::seconds tempoLigacao = descricao.tempoLigacao;
    const FaseOdbc faseLigacao =
        descricao.encriptacao == ModoEncriptacao::Obrigatoria ? FaseOdbc::LigacaoCifrada : FaseOdbc::Ligacao;

    auto partilhado = std::make_shared<Partilhado>();
    Partilhado* p = partilhado.get();
    p->fio = std::thread([partilhado] { partilhado->trabalhar(); });

    auto erro = std::make_shared<std::optional<ErroMotor>>();
    auto estado = std::make_shared<QString>();
    const Partilhado::Fim fim = p->executar(
        [p, erro, estado, textoLigacao, tempoLigacao, faseLigacao] {
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &p->ambiente))) {
                *erro = ErroMotor{
                    Causa::Outra, {}, QStringLiteral("O gestor de controladores ODBC não respondeu.")};
                return;
            }
            SQLSetEnvAttr(p->ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, p->ambiente, &p->ligacao))) {
                *erro = diagnostico(SQL_HANDLE_ENV, p->ambiente, FaseOdbc::Ligacao);
                return;
            }
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_LOGIN_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(tempoLigacao.count())), 0);
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_ACCESS_MODE,
                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
            const SQLRETURN r =
                SQLDriverConnectW(p->ligacao, nullptr, const_cast<SQLWCHAR*>(largo(textoLigacao)), SQL_NTS,
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
            if (!SQL_SUCCEEDED(r)) {
                *erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, faseLigacao, estado.get());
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
    const bool daSessao =
        loginWindows && familiaControlador(descricao.controlador) == FamiliaControlador::SqlServer;
    const ContextoErro contexto{tempoLigacao,
                                daSessao ? utilizadorSessaoWindows() : descricao.utilizador,
                                !daSessao && descricao.password.isEmpty(),
                                descricao.encriptacao,
                                descricao.controlador,
                                loginWindows};
    if (fim == Partilhado::Fim::Cancelada) return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);
    if (fim == Partilhado::Fim::TempoEsgotado)
        return falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, contexto);
    if (*erro) {
        partilhado->terminar();
        // IM002: the driver manager does not know the driver at all.
        if (*estado == u"IM002") (*erro)->texto = ControladorEmFalta + (*erro)->texto;
        return falhaBaseDados(**erro, introducao, contexto);
    }
    return std::unique_ptr<MotorBd>(
        new MotorOdbc(std::move(partilhado), introducaoConsulta(descricao.baseDados, descricao.servidor),
                      descricao.limiteConsulta, descricao.lote, std::move(espera)));
}

MotorOdbc::MotorOdbc(std::shared_ptr<Partilhado> partilhado, QString introducaoConsulta,
                     std::chrono::seconds limiteConsulta, LoteConsultas lote, EsperaBd espera)
    : partilhado_(std::move(partilhado)),
      introducaoConsulta_(std::move(introducaoConsulta)),
      limiteConsulta_(limiteConsulta),
      lote_(lote),
      espera_(std::move(espera))
{
}

MotorOdbc::~MotorOdbc()
{
    partilhado_->terminar();
}

Resultado<Registos> MotorOdbc::consultar(const QString& sql)
{
    auto registos = std::make_shared<Registos>();
    const DesfechoConsulta desfecho =
        consultarNoFio(*partilhado_, introducaoConsulta_, limiteConsulta_, espera_,
                       [sql, registos](SQLHSTMT instrucao) -> std::optional<ErroMotor> {
                           const SQLRETURN r = SQLExecDirectW(instrucao, textoSql(sql), comprimentoSql(sql));
                           if (r == SQL_NO_DATA) return std::nullopt;  // a statement without rows
                           if (std::optional<ErroMotor> erro = erroDaChamada(r, instrucao)) return erro;
                           SQLSMALLINT colunas = 0;
                           if (!SQL_SUCCEEDED(SQLNumResultCols(instrucao, &colunas)))
                               return diagnostico(SQL_HANDLE_STMT, instrucao, FaseOdbc::Consulta);
                           return lerResultado(instrucao, colunas, *registos);
                       });
    if (desfecho.falha) return *desfecho.falha;
    return std::move(*registos);
}

Estado MotorOdbc::consultarVarias(const QStringList& textos, const ReceptorRegistos& receber)
{
    // A slow server must not meet in one request more than the time limit
    // allowed it for each query: requests start small, grow while they are
    // quick and shrink when one is not.
    int instrucoes = std::min(lotesFiaveis_ ? lote_.instrucoes : 1, InstrucoesPrimeiroPedido);
    const auto ajustar = [&](Relogio::time_point comeco) {
        const Relogio::duration duracao = Relogio::now() - comeco;
        if (duracao * 4 > limiteConsulta_)
            instrucoes = std::max(1, instrucoes / 2);
        else if (duracao * 16 < limiteConsulta_ && lotesFiaveis_)
            instrucoes = std::min(lote_.instrucoes, instrucoes * 2);
    };
    for (qsizetype inicio = 0; inicio < textos.size();) {
        const qsizetype fim = fimDoPedido(textos, inicio, instrucoes, lote_);
        const Relogio::time_point comeco = Relogio::now();
        if (fim - inicio == 1) {
            Resultado<Registos> registos = consultar(textos[inicio]);
            if (!registos) return registos.falha();
            ajustar(comeco);
            if (!receber(inicio, *registos)) return {};
        } else {
            const QString pedido = textos.mid(inicio, fim - inicio).join(SeparadorConsultas);
            auto resultados = std::make_shared<std::vector<Registos>>();
            auto emparelhados = std::make_shared<bool>(true);
            const DesfechoConsulta desfecho = consultarNoFio(
                *partilhado_, introducaoConsulta_, limiteConsulta_, espera_,
                [pedido, esperados = fim - inicio, resultados, emparelhados](SQLHSTMT instrucao) {
                    return lerPedido(instrucao, pedido, esperados, *resultados, *emparelhados);
                });
            ajustar(comeco);
            if (desfecho.feita && !*emparelhados) {
                // Results that cannot be told apart: these queries, and every
                // later one of this connection, one per request.
                lotesFiaveis_ = false;
                instrucoes = 1;
                continue;
            }
            // Given up on, the thread may still be writing them.
            if (desfecho.feita) {
                for (std::size_t i = 0; i < resultados->size(); ++i) {
                    if (!receber(inicio + static_cast<qsizetype>(i), (*resultados)[i])) return {};
                }
            }
            if (desfecho.falha) return *desfecho.falha;
        }
        inicio = fim;
    }
    return {};
}

}  // namespace m10
