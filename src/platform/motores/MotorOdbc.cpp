/*
 * Opens a database through ODBC on a connection thread of its own and runs queries there, one at a
 * time or joined into requests. Abrir builds the connection text, starts the thread and logs in on
 * it under a deadline a few seconds past the driver's own. A failed login ends the thread; a
 * cancelled or timed-out one abandons it. MotorOdbc owns the thread through a shared_ptr and ends
 * it when destroyed. consultarVarias sizes its requests by how fast the server answered the last
 * one.
 */
#include "platform/motores/MotorOdbc.h"

#include "platform/motores/BilheteKerberos.h"
#include "platform/motores/ChamadasOdbc.h"
#include "platform/motores/ControladorOdbc.h"
#include "platform/motores/ErroBaseDados.h"
#include "platform/motores/FioLigacaoOdbc.h"
#include "platform/motores/LoginDaSessao.h"
#include "platform/motores/PedidoConsultas.h"
#include "platform/motores/ResultadosOdbc.h"
#include "platform/motores/TextoLigacaoOdbc.h"

#include <QStringList>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

namespace m10 {
namespace {

using Cronometro = FioLigacaoOdbc::Cronometro;

// The driver gives up a login on its own; this is only a last resort.
constexpr auto FolgaLigacao = std::chrono::seconds(5);

#ifdef Q_OS_WIN
// Put before the driver manager's text when it answers IM002, naming the driver to install.
const QString ControladorEmFalta =
    QStringLiteral("Esse controlador não está instalado neste computador: instale o \"%1\". ")
        .arg(ControladorSqlServerRecomendado);
#else
const QString ControladorEmFalta =
    QStringLiteral("Esse controlador não está registado no gestor de controladores ODBC (odbcinst.ini). ");
#endif

}  // namespace

Resultado<std::unique_ptr<MotorBd>> MotorOdbc::Abrir(const DescricaoLigacao& descricao, EsperaBd espera)
{
    AlvoLigacao alvo;
    // alvo receives the host and port the text points at, later used to question the ticket and to
    // name the host in errors.
    auto texto = textoLigacaoOdbc(descricao, &alvo);
    if (!texto) return texto.falha();
    // FreeTDS with the session's Kerberos ticket says no more than that the
    // login failed: the ticket is asked about here, first and after.
    const bool comBilhete = ligacaoDaSessao(descricao) &&
                            familiaControlador(descricao.controlador) == FamiliaControlador::FreeTds;
    // Taken by value into the login task, which may outlive Abrir once it is abandoned.
    const QString textoLigacao = std::move(*texto);
    const std::chrono::seconds tempoLigacao = descricao.tempoLigacao;
    // Tells diagnostico whether the login demanded encryption, so a refused cipher can be reported
    // as such.
    const FaseOdbc faseLigacao =
        descricao.encriptacao == ModoEncriptacao::Obrigatoria ? FaseOdbc::LigacaoCifrada : FaseOdbc::Ligacao;

    // The thread holds its own shared_ptr, so after an abandon the object lives until the thread's
    // loop ends and frees the handles.
    auto fio = std::make_shared<FioLigacaoOdbc>();
    FioLigacaoOdbc* p = fio.get();
    p->fio = std::thread([fio] { fio->trabalhar(); });

    // Shared with the task for the same reason: after an abandon the thread may still write them.
    auto erro = std::make_shared<std::optional<ErroMotor>>();
    auto sqlstate = std::make_shared<QString>();
    // Example: a login time of 15 s gives the wait 20 s; only a driver still stuck then is
    // abandoned.
    const FioLigacaoOdbc::Fim fim = p->executar(
        [p, erro, sqlstate, textoLigacao, tempoLigacao, faseLigacao, comBilhete, alvo] {
            if (comBilhete) {
                // Without a usable ticket the driver is not tried at all; that lack is the error
                // reported.
                if (std::optional<ErroMotor> falta = faltaBilheteSessao()) {
                    *erro = std::move(falta);
                    return;
                }
            }
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &p->ambiente))) {
                *erro = ErroMotor{
                    Causa::Outra, {}, QStringLiteral("O gestor de controladores ODBC não respondeu.")};
                return;
            }
            // ODBC requires the version set on the environment before a connection handle is
            // allocated from it.
            SQLSetEnvAttr(p->ambiente, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
            if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, p->ambiente, &p->ligacao))) {
                *erro = diagnostico(SQL_HANDLE_ENV, p->ambiente, FaseOdbc::Ligacao);
                return;
            }
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_LOGIN_TIMEOUT,
                              reinterpret_cast<SQLPOINTER>(static_cast<SQLULEN>(tempoLigacao.count())), 0);
            // Asks the driver for a read-only connection.
            SQLSetConnectAttr(p->ligacao, SQL_ATTR_ACCESS_MODE,
                              reinterpret_cast<SQLPOINTER>(SQL_MODE_READ_ONLY), 0);
            // NOPROMPT makes the driver fail rather than show a dialog for missing details.
            const SQLRETURN r =
                SQLDriverConnectW(p->ligacao, nullptr, const_cast<SQLWCHAR*>(largo(textoLigacao)), SQL_NTS,
                                  nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT);
            if (!SQL_SUCCEEDED(r)) {
                *erro = diagnostico(SQL_HANDLE_DBC, p->ligacao, faseLigacao, sqlstate.get());
                // Reached, and no word from the server: the ticket, or the
                // server's reading of it, is what failed.
                if (comBilhete && (*erro)->causa == Causa::OutroServico) {
                    // The ticket is checked against the target host and port; its cause replaces
                    // the generic one, and its text leads the driver's.
                    if (std::optional<ErroMotor> causa = causaBilheteRecusado(alvo.anfitriao, alvo.porta)) {
                        (*erro)->causa = causa->causa;
                        if (!causa->texto.isEmpty())
                            (*erro)->texto = causa->texto + QStringLiteral(". ") + (*erro)->texto;
                    }
                }
                return;
            }
            // Set only after a successful connect, so trabalhar disconnects only a connected
            // handle.
            p->ligada = true;
        },
        tempoLigacao + FolgaLigacao, espera);

    QString introducao = introducaoLigar(descricao.baseDados, descricao.servidor);
    // Which driver was asked for: a Windows machine may have several, or none.
    if (!descricao.controlador.isEmpty())
        introducao += QStringLiteral(" com o controlador ODBC \"%1\"").arg(descricao.controlador);
    // A login of the session's own: that user, and no password left out.
    const bool loginWindows = descricao.autenticacao == ModoAutenticacao::Windows;
    const bool daSessao = ligacaoDaSessao(descricao);
    // For a session login, the user shown is the one the session presents, and no password is
    // reported as missing.
    const ContextoErro contexto{tempoLigacao,
                                daSessao ? utilizadorSessaoWindows() : descricao.utilizador,
                                !daSessao && descricao.password.isEmpty(),
                                descricao.encriptacao,
                                descricao.controlador,
                                loginWindows,
                                daSessao,
                                alvo.anfitriao};
    // A cancelled or timed-out login leaves the thread to end alone; terminar would block on it.
    if (fim == FioLigacaoOdbc::Fim::Cancelada) return falhaBaseDados({Causa::Cancelada, {}, {}}, introducao);
    if (fim == FioLigacaoOdbc::Fim::TempoEsgotado)
        return falhaBaseDados({Causa::TempoEsgotado, {}, {}}, introducao, contexto);
    if (*erro) {
        // A login that failed on the thread leaves it idle, so it is joined here and the handles
        // it allocated are freed.
        fio->terminar();
        // IM002: the driver manager does not know the driver at all.
        if (*sqlstate == u"IM002") (*erro)->texto = ControladorEmFalta + (*erro)->texto;
        return falhaBaseDados(**erro, introducao, contexto);
    }
    return std::unique_ptr<MotorBd>(
        new MotorOdbc(std::move(fio), introducaoConsulta(descricao.baseDados, descricao.servidor),
                      descricao.limiteConsulta, descricao.limites, std::move(espera)));
}

MotorOdbc::MotorOdbc(std::shared_ptr<FioLigacaoOdbc> fio, QString introducaoConsulta,
                     std::chrono::seconds limiteConsulta, LimitesPedido limites, EsperaBd espera)
    : fio_(std::move(fio)),
      introducaoConsulta_(std::move(introducaoConsulta)),
      limiteConsulta_(limiteConsulta),
      limites_(limites),
      espera_(std::move(espera))
{
}

MotorOdbc::~MotorOdbc()
{
    // A thread already abandoned is detached and not joinable, so nothing waits on it here.
    fio_->terminar();
}

Resultado<LinhasConsulta> MotorOdbc::consultar(const QString& sql)
{
    // Filled by the task and read only when the query finished, since after an abandon the thread
    // may still write it.
    auto registos = std::make_shared<LinhasConsulta>();
    const DesfechoConsulta desfecho =
        consultarNoFio(*fio_, introducaoConsulta_, limiteConsulta_, espera_,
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

Estado MotorOdbc::consultarVarias(const QStringList& textos, const ReceptorLinhas& receber)
{
    // A slow server must not meet in one request more than the time limit
    // allowed it for each query: requests start small, grow while they are
    // quick and shrink when one is not.
    int instrucoes = std::min(pedidosFiaveis_ ? limites_.instrucoes : 1, InstrucoesPrimeiroPedido);
    const auto ajustar = [&](Cronometro::time_point comeco) {
        const Cronometro::duration duracao = Cronometro::now() - comeco;
        // Example: with a 30 s limit, a request over 7.5 s halves the count (to no less than 1);
        // one under 1.875 s doubles it, up to limites_.instrucoes, while requests are reliable.
        if (duracao * 4 > limiteConsulta_)
            instrucoes = std::max(1, instrucoes / 2);
        else if (duracao * 16 < limiteConsulta_ && pedidosFiaveis_)
            instrucoes = std::min(limites_.instrucoes, instrucoes * 2);
    };
    for (qsizetype inicio = 0; inicio < textos.size();) {
        // Returns the end, exclusive, of the next request under the count and byte limits.
        const qsizetype fim = fimDoPedido(textos, inicio, instrucoes, limites_);
        const Cronometro::time_point comeco = Cronometro::now();
        // A lone text goes through consultar, so its rows and its failure come out as any single
        // query's.
        if (fim - inicio == 1) {
            Resultado<LinhasConsulta> registos = consultar(textos[inicio]);
            if (!registos) return registos.falha();
            ajustar(comeco);
            // receber answering false ends the sequence without a failure.
            if (!receber(inicio, *registos)) return {};
        } else {
            const QString pedido = textos.mid(inicio, fim - inicio).join(SeparadorConsultas);
            auto resultados = std::make_shared<std::vector<LinhasConsulta>>();
            auto emparelhados = std::make_shared<bool>(true);
            const DesfechoConsulta desfecho = consultarNoFio(
                *fio_, introducaoConsulta_, limiteConsulta_, espera_,
                [pedido, esperados = fim - inicio, resultados, emparelhados](SQLHSTMT instrucao) {
                    // lerPedido reports through emparelhados whether the result sets could be
                    // matched with the texts.
                    return lerPedido(instrucao, pedido, esperados, *resultados, *emparelhados);
                });
            // Adjusted even when the request failed, so a slow failure still shrinks the next
            // request.
            ajustar(comeco);
            if (desfecho.feita && !*emparelhados) {
                // Results that cannot be told apart: these queries, and every
                // later one of this connection, one per request.
                pedidosFiaveis_ = false;
                instrucoes = 1;
                // inicio is kept, so the same texts are sent again one per request.
                continue;
            }
            // Given up on, the thread may still be writing them.
            if (desfecho.feita) {
                // Delivered even when the request also failed, so rows read before the failure
                // still reach receber before the failure is returned.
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
