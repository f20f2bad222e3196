// A SQL Server that cannot be reached fails within the login timeout, and
// says why in Portuguese before the driver's own words.

#include "platform/ConstrutorLigacao.h"
#include "platform/DiagnosticoOdbc.h"
#include "platform/Ligacao.h"
#include "platform/OperacoesServidor.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace m10;

namespace {

// Builds the connection description through ConstrutorLigacao and opens a fresh Ligacao with it.
// Only the server and the login timeout change between tests. The database name master is fixed
// because the closed-port test expects it in the message.
Estado Abrir(const QString& servidor, int segundos)
{
    ConstrutorLigacao construtor;
    construtor.Servidor(servidor);
    construtor.BaseDados(QStringLiteral("master"));
    construtor.Utilizador(QStringLiteral("sa"));
    construtor.Password(QStringLiteral("x"));
    auto descricao = construtor.Descricao();
    // If the builder cannot produce a description, its failure is returned as the Estado. The test
    // then sees that failure and never attempts a connection.
    if (!descricao) return descricao.falha();
    // The timeout is set after the builder runs, so it replaces whatever the builder chose. The
    // muted-server test relies on this to find "2 segundos" in the message.
    descricao->tempoLigacao = std::chrono::seconds(segundos);
    Ligacao ligacao;
    return ligacao.Abrir(*descricao);
}

// "127.0.0.1,PORT" where nothing listens: a port the system gave and took back.
QString portaFechada()
{
    // Listening on LocalHost without a port makes the system pick a free one. When `livre` goes
    // out of scope the listener closes, so the returned address points at a port that was just
    // free and now has no listener. If listening fails, the result is empty, and callers assert
    // that it is not.
    QTcpServer livre;
    if (!livre.listen(QHostAddress::LocalHost)) return {};
    return QStringLiteral("127.0.0.1,%1").arg(livre.serverPort());
}

TEST(LigacaoRecusada, PortaFechadaFalhaDeImediatoEDizQueNaoChegouAoServidor)
{
    const QString servidor = portaFechada();
    ASSERT_FALSE(servidor.isEmpty());
    QElapsedTimer relogio;
    relogio.start();
    // The generous 15 s timeout is what makes the 5000 ms bound meaningful. A refused connection
    // must come back long before the timeout could expire.
    const auto estado = Abrir(servidor, 15);
    ASSERT_FALSE(estado.ok());
    EXPECT_LT(relogio.elapsed(), 5000);
    const QString descricao = estado.falha().descricao;
    EXPECT_EQ(estado.falha().causa, Causa::ServidorInacessivel) << descricao.toStdString();
    EXPECT_TRUE(descricao.startsWith(
        QStringLiteral("Não foi possível ligar à base de dados master do servidor ") + servidor))
        << descricao.toStdString();
    EXPECT_TRUE(descricao.contains(QStringLiteral("nenhum SQL Server atendeu"))) << descricao.toStdString();
    // A connection that never opened was not lost.
    EXPECT_FALSE(descricao.contains(QStringLiteral("perdeu-se"))) << descricao.toStdString();
}

// The listening socket completes the TCP handshake on its own, but nothing ever reads or writes.
// The driver can therefore only give up when the 2 s login timeout expires.
TEST(LigacaoRecusada, ServidorMudoFalhaNoTempoDeLigacao)
{
    // Accepts the connection (the system does it for the listening socket) and never says a word.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QElapsedTimer relogio;
    relogio.start();
    const auto estado = Abrir(QStringLiteral("127.0.0.1,%1").arg(mudo.serverPort()), 2);
    const qint64 decorrido = relogio.elapsed();
    ASSERT_FALSE(estado.ok());
    // The 1500 to 8000 ms window around the 2 s timeout allows for timer granularity and driver
    // overhead. It still tells a timeout apart from an immediate refusal.
    EXPECT_GE(decorrido, 1500);
    EXPECT_LT(decorrido, 8000);
    EXPECT_EQ(estado.falha().causa, Causa::TempoEsgotado) << estado.falha().descricao.toStdString();
    EXPECT_TRUE(estado.falha().descricao.contains(QStringLiteral("o servidor não respondeu em 2 segundos")))
        << estado.falha().descricao.toStdString();
}

// Something at the address that is not a SQL Server: it answers each
// connection with `resposta` (nothing: it closes at once) and closes it.
class OutroServico {
public:
    // Runs a blocking accept loop on its own thread, with no event loop. The QTcpServer is created
    // inside that thread. The promise carries the chosen port back, or 0 if listening failed. The
    // constructor blocks on the future until that value arrives. `porta` is captured by reference
    // but used only in set_value, which happens before the constructor can return.
    explicit OutroServico(QByteArray resposta)
    {
        std::promise<quint16> porta;
        fio_ = std::thread([this, resposta, &porta] {
            QTcpServer servidor;
            porta.set_value(servidor.listen(QHostAddress::LocalHost) ? servidor.serverPort() : 0);
            // Waiting at most 100 ms per round means `parar_` is checked at least that often. The
            // destructor's join therefore waits about that long, plus any connection still being
            // served.
            while (!parar_) {
                if (!servidor.waitForNewConnection(100)) continue;
                const std::unique_ptr<QTcpSocket> ligacao(servidor.nextPendingConnection());
                // Waits up to 5 s for the client's first bytes and discards them. It then writes
                // `resposta`, which is empty in the "nada" case, so the client sees only a close.
                ligacao->waitForReadyRead(5000);
                ligacao->readAll();
                ligacao->write(resposta);
                ligacao->waitForBytesWritten(5000);
                ligacao->disconnectFromHost();
                // The disconnect may already be complete when nothing was pending. Waiting is only
                // needed while the socket is still closing.
                if (ligacao->state() != QAbstractSocket::UnconnectedState) ligacao->waitForDisconnected(5000);
            }
        });
        porta_ = porta.get_future().get();
    }
    // Stops the loop and joins, so the listener and any open socket are gone before the object is.
    ~OutroServico()
    {
        parar_ = true;
        fio_.join();
    }
    QString servidor() const { return QStringLiteral("127.0.0.1,%1").arg(porta_); }

private:
    // Atomic because the destructor writes it while the worker thread reads it.
    std::atomic<bool> parar_{false};
    std::thread fio_;
    quint16 porta_ = 0;
};

// Each answer comes from a listener that accepted the connection. So the cause must be
// OutroServico, never the closed-port wording.
TEST(LigacaoRecusada, OutroServicoNaPortaDizQueAlgumaCoisaAtendeu)
{
    const std::pair<const char*, QByteArray> respostas[] = {
        {"lixo", QByteArray(64, 'B')},
        {"nada", QByteArray()},
        // A TDS packet header whose length is shorter than itself.
        {"comprimento impossível", QByteArray::fromHex("0401000000000100") + QByteArray(20, '\0')},
    };
    for (const auto& [nome, resposta] : respostas) {
        SCOPED_TRACE(nome);
        // Built anew in each iteration and destroyed at its end. Each listener's thread is joined
        // before the next one starts.
        const OutroServico outro(resposta);
        const auto estado = Abrir(outro.servidor(), 15);
        ASSERT_FALSE(estado.ok());
        const QString descricao = estado.falha().descricao;
        EXPECT_EQ(estado.falha().causa, Causa::OutroServico) << descricao.toStdString();
        EXPECT_TRUE(
            descricao.contains(QStringLiteral("alguma coisa atendeu nesse endereço, mas não respondeu como "
                                              "um SQL Server")))
            << descricao.toStdString();
        EXPECT_FALSE(descricao.contains(QStringLiteral("nenhum SQL Server atendeu")))
            << descricao.toStdString();
    }
}

// Both server operations must pass along the unreachable-server failure, naming the server in the
// text. The last check shows that a "sqlite:" definition pointing at a folder that does not exist
// also fails.
TEST(LigacaoRecusada, OperacoesDoServidorDevolvemAFalha)
{
    const QString servidor = portaFechada();
    ASSERT_FALSE(servidor.isEmpty());
    const DefinicoesLigacao definicoes{servidor, QStringLiteral("sa"), QStringLiteral("x")};
    // Calling falha() on each result presumes the call failed, which the closed port guarantees
    // here.
    for (const Falha& falha : {listarBasesDados(definicoes).falha(), verificarLogin(definicoes).falha()}) {
        EXPECT_EQ(falha.causa, Causa::ServidorInacessivel) << falha.descricao.toStdString();
        EXPECT_TRUE(falha.descricao.contains(servidor)) << falha.descricao.toStdString();
    }
    EXPECT_FALSE(verificarLogin({QStringLiteral("sqlite:/nao/existe"), {}, {}}).ok());
}

// What drivers answer, as they answer it, including what no test here may
// provoke (a host name looked up on the network) and what only other
// drivers say: the kind comes from the codes, in the phase it happened.
TEST(LigacaoRecusada, ARespostaDoControladorDizOQueAconteceu)
{
    // These two trailing records recur below. FreeTDS appends semLigacao to connection failures
    // and comunicacao to link failures during a query.
    const RegistoDiagnostico semLigacao{
        QStringLiteral("08001"), 0, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source")};
    const RegistoDiagnostico comunicacao{QStringLiteral("08S01"), 0,
                                         QStringLiteral("[FreeTDS][SQL Server]Communication link failure")};
    struct Caso {
        const char* nome;
        QList<RegistoDiagnostico> registos;
        FaseOdbc fase;
        Causa causa;
    };
    // Neither the state code alone nor the phase alone decides the cause. For example, 08S01
    // yields ServidorInacessivel with 20009, OutroServico with 10054 and RespostaIlegivel with
    // 20020. Also, 20017 alone in the query phase is LigacaoPerdida, while 20017 followed by 20002
    // at login is OutroServico.
    const Caso casos[] = {
        {"login recusado (FreeTDS)",
         {{QStringLiteral("42000"), 18456, QStringLiteral("Login failed for user 'sa'.")}, semLigacao},
         FaseOdbc::Ligacao,
         Causa::LoginRecusado},
        {"login recusado (Windows)",
         {{QStringLiteral("28000"), 18456, QStringLiteral("Login failed for user 'sa'.")}},
         FaseOdbc::Ligacao,
         Causa::LoginRecusado},
        {"password expirada",
         {{QStringLiteral("28000"), 18487,
           QStringLiteral("Login failed for user 'sa'. Reason: The password of "
                          "the account has expired.")}},
         FaseOdbc::Ligacao,
         Causa::LoginRecusado},
        {"base desconhecida",
         {{QStringLiteral("42000"), 4060,
           QStringLiteral("Cannot open database \"EMPZ\" requested by the login.")},
          semLigacao},
         FaseOdbc::Ligacao,
         Causa::BaseInacessivel},
        {"base sem acesso",
         {{QStringLiteral("08004"), 916,
           QStringLiteral("The server principal \"sa\" is not able to access the "
                          "database \"EMPA\" under the current security context.")}},
         FaseOdbc::Ligacao,
         Causa::BaseInacessivel},
        {"porta fechada",
         {{QStringLiteral("08S01"), 20009,
           QStringLiteral("Unable to connect: Adaptive Server is unavailable")},
          semLigacao},
         FaseOdbc::Ligacao,
         Causa::ServidorInacessivel},
        {"porta fechada (Windows)",
         {{QStringLiteral("08001"), 10061,
           QStringLiteral("TCP Provider: No connection could be made because the "
                          "target machine actively refused it.")}},
         FaseOdbc::Ligacao,
         Causa::ServidorInacessivel},
        {"nome desconhecido (FreeTDS)",
         {{QStringLiteral("HY000"), 20013, QStringLiteral("Unknown host machine name.")}, semLigacao},
         FaseOdbc::Ligacao,
         Causa::ServidorDesconhecido},
        {"nome desconhecido (Windows)",
         {{QStringLiteral("08001"), 11001, QStringLiteral("TCP Provider: No such host is known.")}},
         FaseOdbc::Ligacao,
         Causa::ServidorDesconhecido},
        {"sem resposta ao login",
         {{QStringLiteral("HYT00"), 0, QStringLiteral("Timeout expired")}, semLigacao},
         FaseOdbc::Ligacao,
         Causa::TempoEsgotado},
        {"ligação cortada a meio",
         {{QStringLiteral("01000"), 20017, QStringLiteral("Unexpected EOF from the server")}, comunicacao},
         FaseOdbc::Consulta,
         Causa::LigacaoPerdida},
        {"ligação cortada, só com um aviso",
         {{QStringLiteral("01000"), 20017, QStringLiteral("Unexpected EOF from the server")}},
         FaseOdbc::Consulta,
         Causa::LigacaoPerdida},
        // Reached, and closed or answered with what is not a login: something is there.
        {"ligação fechada pelo outro lado ao ligar",
         {{QStringLiteral("01000"), 20017, QStringLiteral("Unexpected EOF from the server")},
          {QStringLiteral("01000"), 20002, QStringLiteral("Adaptive Server connection failed")},
          semLigacao},
         FaseOdbc::Ligacao,
         Causa::OutroServico},
        {"resposta de comprimento impossível ao ligar",
         {{QStringLiteral("01000"), 20002, QStringLiteral("Adaptive Server connection failed")}, semLigacao},
         FaseOdbc::Ligacao,
         Causa::OutroServico},
        {"ligação fechada pelo outro lado ao ligar (Windows)",
         {{QStringLiteral("08S01"), 10054,
           QStringLiteral("TCP Provider: An existing connection was forcibly closed by the remote host.")}},
         FaseOdbc::Ligacao,
         Causa::OutroServico},
        {"resposta de comprimento impossível a uma consulta",
         {{QStringLiteral("S1000"), 0, QStringLiteral("[FreeTDS][SQL Server]Unknown error")}},
         FaseOdbc::Consulta,
         Causa::RespostaIlegivel},
        {"resposta ilegível (FreeTDS)",
         {{QStringLiteral("08S01"), 20020,
           QStringLiteral("Bad token from the server: Datastream processing out "
                          "of sync")},
          comunicacao},
         FaseOdbc::Consulta,
         Causa::RespostaIlegivel},
        {"resposta ilegível (Windows)",
         {{QStringLiteral("08S01"), 0, QStringLiteral("Protocol error in TDS stream")}},
         FaseOdbc::Consulta,
         Causa::RespostaIlegivel},
        {"tabela desconhecida",
         {{QStringLiteral("42S02"), 208, QStringLiteral("Invalid object name 'X'.")}},
         FaseOdbc::Consulta,
         Causa::ObjetoInexistente},
        {"cancelada",
         {{QStringLiteral("HY008"), 0, QStringLiteral("Operation canceled")}},
         FaseOdbc::Consulta,
         Causa::Cancelada},
        {"outra",
         {{QStringLiteral("42000"), 102, QStringLiteral("Incorrect syntax near 'X'.")}},
         FaseOdbc::Consulta,
         Causa::Outra},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // erroOdbc classifies the whole list of records together with the phase. Each case checks
        // the resulting cause, the first number and the presence of every text.
        const ErroMotor erro = erroOdbc(caso.registos, caso.fase);
        EXPECT_EQ(erro.causa, caso.causa);
        // The first number given, and every text, to be shown after the explanation.
        EXPECT_EQ(erro.numero.value_or(0), caso.registos.first().numero);
        for (const RegistoDiagnostico& registo : caso.registos)
            EXPECT_TRUE(erro.texto.contains(registo.texto)) << erro.texto.toStdString();
    }
}

}  // namespace
