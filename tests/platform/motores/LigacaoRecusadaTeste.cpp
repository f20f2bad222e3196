// A SQL Server that cannot be reached fails within the login timeout, and
// says why in Portuguese before the driver's own words.

#include "platform/motores/ConstrutorLigacao.h"
#include "platform/motores/DiagnosticoOdbc.h"
#include "platform/motores/ErroBaseDados.h"
#include "platform/motores/Ligacao.h"
#include "platform/motores/TextoLigacaoOdbc.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/ServidorTeste.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <future>
#include <memory>
#include <thread>

using namespace m10;

namespace {

// Builds a connection description for master as "sa" with the password "x", so any server that
// does answer refuses the login. The login timeout is set on the description only after Descricao
// succeeds, because it is a field of that description. If Descricao fails, that failure is
// returned and no connection is tried. The Ligacao is local, so it is closed when the function
// returns.
Estado Abrir(const QString& servidor, int segundos)
{
    ConstrutorLigacao construtor;
    construtor.Servidor(servidor);
    construtor.BaseDados(QStringLiteral("master"));
    construtor.Utilizador(QStringLiteral("sa"));
    construtor.Password(QStringLiteral("x"));
    auto descricao = construtor.Descricao();
    if (!descricao) return descricao.falha();
    descricao->tempoLigacao = std::chrono::seconds(segundos);
    Ligacao ligacao;
    return ligacao.Abrir(*descricao);
}

// A driver's text as messages show it, without its "[...]" tags.
QString textoSemEtiquetas(QString texto)
{
    // The character class stops each match at the first "]", so every tag goes on its own. For
    // example, "[FreeTDS][SQL Server]Unable to connect to data source" becomes "Unable to connect
    // to data source", which is the form the messages quote.
    return texto.remove(QRegularExpression(QStringLiteral("\\[[^\\]]*\\]")));
}

// "127.0.0.1,PORT" where nothing listens: a port the system gave and took back.
QString portaFechada()
{
    // Listening on port 0 of the loopback makes the system pick a free port. When the function
    // returns, the QTcpServer is destroyed and the port is closed again, so a connection to it is
    // refused at once instead of left waiting.
    QTcpServer livre;
    // An empty result means no port could be had; the callers assert that the result is not empty
    // before using it.
    if (!livre.listen(QHostAddress::LocalHost)) return {};
    return QStringLiteral("127.0.0.1,%1").arg(livre.serverPort());
}

// A refused TCP connection has to fail well before the 15-second login timeout and be reported as
// unreachable, with the lead naming the database and the server.
TEST(LigacaoRecusada, PortaFechadaFalhaDeImediatoEDizQueNaoChegouAoServidor)
{
    const QString servidor = portaFechada();
    ASSERT_FALSE(servidor.isEmpty());
    QElapsedTimer relogio;
    relogio.start();
    const auto estado = Abrir(servidor, 15);
    ASSERT_FALSE(estado.ok());
    // The 5000 ms bound sits far below the 15 seconds given, so the test fails if the refusal is
    // only noticed when the timeout runs out.
    EXPECT_LT(relogio.elapsed(), 5000);
    const QString descricao = estado.falha().descricao;
    EXPECT_EQ(estado.falha().causa, Causa::ServidorInacessivel) << descricao.toStdString();
    // The lead names master because Abrir always asks for that database, and it repeats the server
    // string exactly as it was given, port included.
    EXPECT_TRUE(descricao.startsWith(
        QStringLiteral("Não foi possível ligar à base de dados master do servidor ") + servidor))
        << descricao.toStdString();
    EXPECT_TRUE(descricao.contains(QStringLiteral("nenhum SQL Server atendeu"))) << descricao.toStdString();
    // A connection that never opened was not lost.
    EXPECT_FALSE(descricao.contains(QStringLiteral("perdeu-se"))) << descricao.toStdString();
}

// The listener takes the TCP connection but never sends a byte, so only the login timeout ends the
// attempt.
TEST(LigacaoRecusada, ServidorMudoFalhaNoTempoDeLigacao)
{
    // Accepts the connection (the system does it for the listening socket) and never says a word.
    QTcpServer mudo;
    const QString nome = teste::escutarComoSqlServer(mudo);
    ASSERT_FALSE(nome.isEmpty());
    QElapsedTimer relogio;
    relogio.start();
    // A timeout of 2 seconds keeps the test short while still being long enough to measure.
    const auto estado = Abrir(nome, 2);
    const qint64 decorrido = relogio.elapsed();
    ASSERT_FALSE(estado.ok());
    // The lower bound of 1500 ms shows the attempt waited for the timeout and did not fail early.
    // The upper bound of 8000 ms leaves room for driver and scheduling slack beyond the 2 seconds.
    EXPECT_GE(decorrido, 1500);
    EXPECT_LT(decorrido, 8000);
    EXPECT_EQ(estado.falha().causa, Causa::TempoEsgotado) << estado.falha().descricao.toStdString();
    // The message states the number of seconds that were given, here 2, so the user can tell the
    // timeout from the configuration.
    EXPECT_TRUE(estado.falha().descricao.contains(QStringLiteral("o servidor não respondeu em 2 segundos")))
        << estado.falha().descricao.toStdString();
}

// Something at the address that is not a SQL Server: it answers each
// connection with `resposta` (nothing: it closes at once) and closes it.
class OutroServico {
public:
    // The listening socket is created inside the thread, which is the thread that uses it. The
    // promise carries its name back to the constructor. The constructor blocks on get until
    // escutarComoSqlServer has returned, so a caller can connect as soon as the object exists. The
    // thread touches nome only once, before that get returns.
    explicit OutroServico(QByteArray resposta)
    {
        std::promise<QString> nome;
        fio_ = std::thread([this, resposta, &nome] {
            QTcpServer servidor;
            nome.set_value(teste::escutarComoSqlServer(servidor));
            // Waiting 100 ms at a time lets the loop check parar_ regularly. The destructor's join
            // therefore returns soon after the flag is set, unless a connection is still inside
            // its 5-second waits.
            while (!parar_) {
                if (!servidor.waitForNewConnection(100)) continue;
                const std::unique_ptr<QTcpSocket> ligacao(servidor.nextPendingConnection());
                // The client's first bytes are read and thrown away before the reply is written,
                // so the reply comes after the client has spoken. With an empty reply nothing is
                // written, and the connection is simply closed.
                ligacao->waitForReadyRead(5000);
                ligacao->readAll();
                ligacao->write(resposta);
                ligacao->waitForBytesWritten(5000);
                ligacao->disconnectFromHost();
                // disconnectFromHost can finish at once. The wait is only needed, and only taken,
                // while the socket is still connected.
                if (ligacao->state() != QAbstractSocket::UnconnectedState) ligacao->waitForDisconnected(5000);
            }
        });
        nome_ = nome.get_future().get();
    }
    // The flag must be set before join, or the loop would never end and join would block forever.
    ~OutroServico()
    {
        parar_ = true;
        fio_.join();
    }
    QString servidor() const { return nome_; }

private:
    // The flag is atomic because the destructor writes it on one thread while the service thread
    // reads it on another.
    std::atomic<bool> parar_{false};
    std::thread fio_;
    QString nome_;
};

TEST(LigacaoRecusada, OutroServicoNaPortaDizQueAlgumaCoisaAtendeu)
{
    // There are three replies in all: 64 bytes that are not TDS, nothing at all, and a packet
    // header whose stated length is impossible. The client must classify each of them as something
    // other than SQL Server answering.
    const std::pair<const char*, QByteArray> respostas[] = {
        {"lixo", QByteArray(64, 'B')},
        {"nada", QByteArray()},
        // A TDS packet header whose length is shorter than itself.
        {"comprimento impossível", QByteArray::fromHex("0401000000000100") + QByteArray(20, '\0')},
    };
    for (const auto& [nome, resposta] : respostas) {
        SCOPED_TRACE(nome);
        // A new service is made and destroyed on each pass, so every case gets its own port and
        // its own thread.
        const OutroServico outro(resposta);
        const auto estado = Abrir(outro.servidor(), 15);
        ASSERT_FALSE(estado.ok());
        const QString descricao = estado.falha().descricao;
        EXPECT_EQ(estado.falha().causa, Causa::OutroServico) << descricao.toStdString();
        EXPECT_TRUE(
            descricao.contains(QStringLiteral("alguma coisa atendeu nesse endereço, mas não respondeu como "
                                              "um SQL Server")))
            << descricao.toStdString();
        // This is the line that separates this case from an unreachable port, where that phrase is
        // the expected one.
        EXPECT_FALSE(descricao.contains(QStringLiteral("nenhum SQL Server atendeu")))
            << descricao.toStdString();
    }
}

// Both server operations must pass on the connection's failure, with the unreachable cause and the
// server's name in the text, instead of losing it or making up their own.
TEST(LigacaoRecusada, OperacoesDoServidorDevolvemAFalha)
{
    const QString servidor = portaFechada();
    ASSERT_FALSE(servidor.isEmpty());
    const DefinicoesLigacao definicoes{servidor, QStringLiteral("sa"), QStringLiteral("x")};
    for (const Falha& falha : {listarBasesDados(definicoes).falha(), verificarLogin(definicoes).falha()}) {
        EXPECT_EQ(falha.causa, Causa::ServidorInacessivel) << falha.descricao.toStdString();
        EXPECT_TRUE(falha.descricao.contains(servidor)) << falha.descricao.toStdString();
    }
    // verificarLogin must also fail when the server is given as a sqlite: path that does not
    // exist.
    EXPECT_FALSE(verificarLogin({QStringLiteral("sqlite:/nao/existe"), {}, {}}).ok());
}

// What drivers answer, as they answer it, including what no test here may
// provoke (a host name looked up on the network) and what only other
// drivers say: the kind comes from the codes, in the phase it happened.
TEST(LigacaoRecusada, ARespostaDoControladorDizOQueAconteceu)
{
    // semLigacao is the generic 08001 record with no number, which FreeTDS adds next to the
    // specific one. comunicacao is the generic 08S01 link failure. Both are reused so that the
    // cases show the records as the driver really returns them.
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
    // Each case gives the diagnostic records in the order a driver returns them, the phase in
    // which they came, and the cause expected. The phase matters as much as the records. For
    // example, semLigacao followed by 20002 gives CifraRecusada in LigacaoCifrada, while 20017
    // gives LigacaoPerdida in Consulta but OutroServico when it comes with 20002 in Ligacao.
    const Caso casos[] = {
        {"login recusado (FreeTDS)",
         {{QStringLiteral("42000"), 18456, QStringLiteral("Login failed for user 'sa'.")}, semLigacao},
         FaseOdbc::Ligacao,
         Causa::LoginRecusado},
        {"login recusado (Windows)",
         {{QStringLiteral("28000"), 18456, QStringLiteral("Login failed for user 'sa'.")}},
         FaseOdbc::Ligacao,
         Causa::LoginRecusado},
        {"domínio não confiável (Windows)",
         {{QStringLiteral("28000"), 18452,
           QStringLiteral("Login failed. The login is from an untrusted domain and cannot be used with "
                          "Integrated authentication.")}},
         FaseOdbc::Ligacao,
         Causa::DominioNaoConfiavel},
        {"contexto de segurança (Windows)",
         {{QStringLiteral("HY000"), -2146893022,
           QStringLiteral(
               "[Microsoft][ODBC Driver 17 for SQL Server]SQL Server Network Interfaces: The target "
               "principal name is incorrect.")},
          {QStringLiteral("HY000"), 0,
           QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server]Cannot generate SSPI context")}},
         FaseOdbc::Ligacao,
         Causa::ContextoSeguranca},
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
        // A refusal whose number the program does not know (a server in single-user
        // mode, 18401; an engine's own number for a database it will not open): the
        // server answered, and its words say why.
        {"servidor recusa por uma razão sua",
         {semLigacao,
          {QStringLiteral("37000"), 18401,
           QStringLiteral("Login failed for user 'sa'. Reason: Server is in script upgrade mode.")},
          {QStringLiteral("01000"), 20002, QStringLiteral("Adaptive Server connection failed")}},
         FaseOdbc::Ligacao,
         Causa::Outra},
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
        {"certificado recusado (controlador 18)",
         {{QStringLiteral("08001"), -2146893019,
           QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]SSL Provider: The certificate chain was "
                          "issued by an authority that is not trusted.")},
          {QStringLiteral("08001"), -2146893019,
           QStringLiteral(
               "[Microsoft][ODBC Driver 18 for SQL Server]Client unable to establish connection")}},
         FaseOdbc::Ligacao,
         Causa::CifraRecusada},
        {"sem versão de TLS em comum (controlador 17)",
         {{QStringLiteral("08001"), -2146893007,
           QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server]SSL Provider: The client and server "
                          "cannot communicate, because they do not possess a common algorithm.")}},
         FaseOdbc::Ligacao,
         Causa::CifraRecusada},
        {"cifra exigida e recusada (FreeTDS)",
         {semLigacao, {QStringLiteral("01000"), 20002, QStringLiteral("Adaptive Server connection failed")}},
         FaseOdbc::LigacaoCifrada,
         Causa::CifraRecusada},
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
        // erroOdbc is called directly with handmade records, so every case can be checked without
        // a driver or a server.
        const ErroMotor erro = erroOdbc(caso.registos, caso.fase);
        EXPECT_EQ(erro.causa, caso.causa);
        // The first number given, and every text, to be shown after the explanation.
        const auto numerado = std::find_if(caso.registos.begin(), caso.registos.end(),
                                           [](const RegistoDiagnostico& r) { return r.numero != 0; });
        // The expected number is the first nonzero one. For "servidor recusa por uma razão sua"
        // the numbers are 0, 18401 and 20002, so 18401 is expected. For "cifra exigida e recusada"
        // they are 0 and 20002, so 20002 is expected. When every number is zero, erro.numero must
        // be empty or zero.
        EXPECT_EQ(erro.numero.value_or(0), numerado == caso.registos.end() ? 0 : numerado->numero);
        // No record's text may be dropped, because each is shown after the Portuguese explanation.
        for (const RegistoDiagnostico& registo : caso.registos)
            EXPECT_TRUE(erro.texto.contains(registo.texto)) << erro.texto.toStdString();
    }
}

// What the user reads for each: the lead, what happened in Portuguese (told
// by the number or state, never by the English text where there is one),
// then the driver's own words. None says that nothing answered: something did.
TEST(LigacaoRecusada, CadaRecusaTemASuaMensagem)
{
    // Every message has to begin with this lead followed by ": ".
    const QString introducao = QStringLiteral("Não foi possível ligar ao servidor SRV01");
    const RegistoDiagnostico semLigacao{
        QStringLiteral("08001"), 0, QStringLiteral("[FreeTDS][SQL Server]Unable to connect to data source")};
    struct Caso {
        const char* nome;
        QList<RegistoDiagnostico> registos;
        ContextoErro contexto;
        QString explicacao;  // what follows the lead
    };
    ContextoErro obrigatoria;
    obrigatoria.encriptacao = ModoEncriptacao::Obrigatoria;
    ContextoErro antigo;
    antigo.controlador = QStringLiteral("SQL Server");
    ContextoErro sql;
    sql.utilizador = QStringLiteral("sa");
    ContextoErro windows;
    windows.utilizador = QStringLiteral("GABINETE\\ana");
    windows.loginWindows = true;
    // daSessao starts as a copy of windows so that loginWindows stays true. It then marks the
    // login as the session's own and uses a Kerberos-style name.
    ContextoErro daSessao = windows;
    daSessao.utilizador = QStringLiteral("clerk@M10.TEST");
    daSessao.daSessao = true;
    // explicacao is the whole text expected right after the lead. Where it ends with the driver's
    // words, those words appear without their bracketed tags, as shown in the first case.
    const Caso casos[] = {
        {"login do SQL Server recusado",
         {{QStringLiteral("28000"), 18456,
           QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server][SQL "
                          "Server]Login failed for user 'sa'.")}},
         sql,
         QStringLiteral("o servidor recusou o início de sessão do utilizador \"sa\". Login failed for user "
                        "'sa'.")},
        {"login do Windows recusado",
         {{QStringLiteral("28000"), 18456, QStringLiteral("Login failed for user 'GABINETE\\ana'.")}},
         windows,
         QStringLiteral("o servidor recusou o início de sessão do Windows do utilizador \"GABINETE\\ana\". "
                        "Login failed for user 'GABINETE\\ana'.")},
        // The session's own account, which the domain vouched for: its login is what is missing.
        {"login da sessão que o servidor não tem",
         {{QStringLiteral("28000"), 18456, QStringLiteral("Login failed for user 'M10\\clerk'.")}},
         daSessao,
         QStringLiteral(
             "o servidor recusou o início de sessão do Windows do utilizador \"clerk@M10.TEST\": o "
             "SQL Server não tem login para essa conta do domínio, ou não lhe dá acesso. O "
             "administrador do servidor cria-o com CREATE LOGIN [DOMINIO\\utilizador] FROM "
             "WINDOWS. Login failed for user 'M10\\clerk'.")},
        {"login do Windows de um domínio em que o servidor não confia",
         {{QStringLiteral("28000"), 18452,
           QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server][SQL Server]Login failed. The login is "
                          "from an untrusted domain and cannot be used with Integrated authentication.")}},
         windows,
         QStringLiteral(
             "o servidor recusou o início de sessão do Windows, que vem de um domínio em que não "
             "confia. É o que acontece num computador fora do domínio do gabinete, ou com o "
             "servidor indicado pelo endereço IP, com que o Windows não consegue usar o Kerberos e "
             "recorre a um método que o servidor recusa: indique o servidor pelo nome, num "
             "computador do domínio, ou use a autenticação do SQL Server.")},
        {"contexto de segurança que o Windows não criou",
         {{QStringLiteral("HY000"), -2146893022,
           QStringLiteral(
               "[Microsoft][ODBC Driver 17 for SQL Server]SQL Server Network Interfaces: The target "
               "principal name is incorrect.")},
          {QStringLiteral("HY000"), 0,
           QStringLiteral("[Microsoft][ODBC Driver 17 for SQL Server]Cannot generate SSPI context")}},
         windows,
         QStringLiteral(
             "o Windows não conseguiu criar o contexto de segurança do início de sessão do Windows "
             "(Kerberos). É o que acontece quando o nome de serviço (SPN) do SQL Server falta ou "
             "está repetido no domínio, ou quando a hora deste computador difere da do domínio: peça "
             "ao administrador do domínio que o confirme, ou use a autenticação do SQL Server. SQL "
             "Server Network Interfaces: The target principal name is incorrect. Cannot generate "
             "SSPI context")},
        {"certificado recusado com Encriptacao=Obrigatoria",
         {{QStringLiteral("08001"), -2146893019,
           QStringLiteral("[Microsoft][ODBC Driver 18 for SQL Server]SSL Provider: The certificate chain was "
                          "issued by an authority that is not trusted.")}},
         obrigatoria,
         QStringLiteral(
             "a ligação cifrada que Encriptacao=Obrigatoria, no ficheiro de configuração, exige não "
             "se fez: o servidor não a aceita, ou o seu certificado não vem de uma autoridade em que "
             "este computador confia. Sem essa linha, a ligação é cifrada quando o servidor o pede e "
             "o certificado do próprio gabinete é aceite. SSL Provider: The certificate chain was "
             "issued by an authority that is not trusted.")},
        {"cifra exigida pelo FreeTDS e recusada pelo servidor",
         {semLigacao, {QStringLiteral("01000"), 20002, QStringLiteral("Adaptive Server connection failed")}},
         obrigatoria,
         QStringLiteral("a ligação cifrada que Encriptacao=Obrigatoria")},
        {"sem versão de TLS em comum no controlador antigo",
         {{QStringLiteral("08001"), -2146893054,
           QStringLiteral("[Microsoft][ODBC SQL Server Driver]SSL Provider: The function requested is not "
                          "supported")}},
         antigo,
         QStringLiteral(
             "a ligação cifrada que o servidor pede não se fez: o controlador ODBC e o servidor não "
             "têm uma versão de TLS em comum, ou o certificado do servidor não foi aceite (sem "
             "Encriptacao=Obrigatoria no ficheiro de configuração, o certificado do próprio gabinete "
             "é aceite). Instale o \"ODBC Driver 18 for SQL Server\", que sabe cifrar como os "
             "servidores atuais.")},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // As the engine tells them: a connection that had to be encrypted is one phase of its own.
        const FaseOdbc fase = caso.contexto.encriptacao == ModoEncriptacao::Obrigatoria
                                  ? FaseOdbc::LigacaoCifrada
                                  : FaseOdbc::Ligacao;
        // falhaBaseDados is given the classified error, the lead and the context, and it builds
        // the message the user reads.
        const Falha falha = falhaBaseDados(erroOdbc(caso.registos, fase), introducao, caso.contexto);
        EXPECT_EQ(falha.origem, Origem::BaseDados);
        // startsWith checks that the explanation comes first and directly after the lead, not
        // merely that it appears somewhere in the text.
        EXPECT_TRUE(falha.descricao.startsWith(introducao + QStringLiteral(": ") + caso.explicacao))
            << falha.descricao.toStdString();
        // Only the last record is checked here, with its tags removed. For example,
        // "[Microsoft][ODBC SQL Server Driver]SSL Provider: The function requested is not
        // supported" must appear as "SSL Provider: The function requested is not supported".
        EXPECT_TRUE(falha.descricao.contains(textoSemEtiquetas(caso.registos.last().texto)))
            << falha.descricao.toStdString();
        // Every case here is one where the server, or the security layer, gave an answer.
        EXPECT_FALSE(falha.descricao.contains(QStringLiteral("nenhum SQL Server atendeu")))
            << falha.descricao.toStdString();
    }

    // On Linux a Windows login of a user without its domain is refused before
    // any driver is asked, saying the forms it may take.
    DescricaoLigacao semDominio;
    semDominio.servidor = QStringLiteral("SRV01");
    semDominio.controlador = QStringLiteral("FreeTDS");
    semDominio.autenticacao = ModoAutenticacao::Windows;
    semDominio.utilizador = QStringLiteral("ana");
    const auto texto = textoLigacaoOdbc(semDominio);
    ASSERT_FALSE(texto.ok());
    EXPECT_EQ(
        texto.falha().descricao,
        QStringLiteral("No Linux, o início de sessão do Windows faz-se com o bilhete Kerberos da sessão (sem "
                       "utilizador nem palavra-passe) ou com uma conta do domínio: indique o utilizador na "
                       "forma DOMINIO\\utilizador (por exemplo GABINETE\\ana) e a sua palavra-passe. "
                       "\"ana\" não diz o domínio."));
}

}  // namespace
