// The command line with the session's Kerberos ticket, end to end: a real
// KDC and a T-SQL engine that checks its tickets (scripts/kerberos.sh), a
// clerk who ran kinit, modelo10-cli as the clerk's shell starts it, with
// --autenticacao windows and neither user nor password. Then what a domain
// office meets, each refusal in its own words and the old file kept.

#include "cli/CodigoSaida.h"
#include "sample/AmostraPagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/DominioKerberos.h"
#include "support/LerFicheiro.h"
#include "support/MotorTsql.h"
#include "support/Programas.h"
#include "support/ServidorTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// A run against the engine: connections, queries, a file.
constexpr int EsperaProgramaMs = 180000;

struct Execucao {
    int estado = -1;
    QString saida;
    QString erros;
};

// Where Debian keeps the library that sets one program's clock apart.
QString bibliotecaFaketime()
{
    for (const char* caminho :
         {"/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1", "/usr/lib/faketime/libfaketime.so.1"}) {
        if (QFile::exists(QString::fromLatin1(caminho))) return QString::fromLatin1(caminho);
    }
    return {};
}

class BilheteKerberos : public testing::Test {
protected:
    void SetUp() override
    {
        QString razao;
        dominio_ = DominioKerberos::daExecucao(&razao);
        if (!dominio_) GTEST_SKIP() << razao.toStdString();
        motor_ = MotorTsql::doDominio(&razao);
        if (!motor_) GTEST_SKIP() << razao.toStdString();
        ASSERT_TRUE(QDir().mkpath(servidorLocal()));
    }

    QString servidorLocal() const { return dir_.filePath("servidor"); }
    QString cache(const QString& nome) const { return dir_.filePath(nome + ".bilhete"); }

    // The sample's companies on the engine and in the embedded engine's folder; their names there.
    QStringList criarAmostra()
    {
        EXPECT_TRUE(criarAmostraPagamentos(servidorLocal(), false).ok());
        QStringList remotas;
        for (const BaseAmostra& base : basesAmostra()) {
            if (base.nome == QStringLiteral("OUTRA")) continue;
            const Resultado<QString> criada = motor_->criarBase(base.nome, base.tabelas);
            EXPECT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
            locais_ << base.nome;
            remotas << (criada.ok() ? *criada : QString());
        }
        return remotas;
    }

    // modelo10-cli in a clerk's session whose tickets are in `bilhetes`, with
    // no password anywhere in its environment.
    static Execucao executar(const QStringList& argumentos, QProcessEnvironment ambiente)
    {
        ambiente.remove(QStringLiteral("MODELO10_PASSWORD"));
        QProcess processo;
        processo.setProcessEnvironment(ambiente);
        processo.start(caminhoPrograma("modelo10-cli"), argumentos);
        Execucao execucao;
        if (!processo.waitForStarted() || !processo.waitForFinished(EsperaProgramaMs)) {
            processo.kill();
            processo.waitForFinished();
            execucao.erros = QStringLiteral("modelo10-cli não terminou");
            return execucao;
        }
        execucao.estado = processo.exitStatus() == QProcess::NormalExit ? processo.exitCode() : -1;
        execucao.saida = QString::fromUtf8(processo.readAllStandardOutput());
        execucao.erros = QString::fromUtf8(processo.readAllStandardError());
        return execucao;
    }

    static QStringList comBases(QStringList argumentos, const QStringList& bases)
    {
        for (const QString& base : bases) argumentos << QStringLiteral("--base-dados") << base;
        return argumentos;
    }

    static QStringList comTicket(const QString& servidor)
    {
        return {QStringLiteral("--servidor"), servidor, QStringLiteral("--autenticacao"),
                QStringLiteral("windows")};
    }

    QTemporaryDir dir_;
    std::unique_ptr<DominioKerberos> dominio_;
    std::unique_ptr<MotorTsql> motor_;
    QStringList locais_;
};

// With the ticket kinit gave, the declaration and a batch of the sample's
// companies have the embedded engine's bytes; the login is the clerk's Windows
// login, which the server knows by the ticket alone.
TEST_F(BilheteKerberos, ComOBilheteDaSessaoOsBytesDoMotorEmbutido)
{
    const QStringList remotas = criarAmostra();
    ASSERT_EQ(remotas.size(), locais_.size());
    const Estado bilhete = dominio_->obterBilhete(cache("clerk"), dominio_->conta());
    ASSERT_TRUE(bilhete.ok()) << bilhete.falha().descricao.toStdString();
    const QProcessEnvironment sessao = dominio_->ambiente(cache("clerk"));

    const QString embutido = dir_.filePath("embutido.txt");
    const Execucao local = executar(
        comBases({"--servidor", "sqlite:" + servidorLocal(), "--ano", "2025", "--ficheiro", embutido},
                 locais_),
        sessao);
    ASSERT_EQ(local.estado, SaidaEscrito) << local.erros.toStdString();
    const QString pelo = dir_.filePath("kerberos.txt");
    const Execucao declaracao = executar(
        comBases(comTicket(motor_->servidor()) + QStringList{"--ano", "2025", "--ficheiro", pelo}, remotas),
        sessao);
    ASSERT_EQ(declaracao.estado, SaidaEscrito) << declaracao.erros.toStdString();
    EXPECT_EQ(lerFicheiro(pelo), lerFicheiro(embutido));

    const QString loteLocal = dir_.filePath("lote-embutido");
    const Execucao porPasta = executar(
        comBases({"lote", "--servidor", "sqlite:" + servidorLocal(), "--ano", "2025", "--pasta", loteLocal},
                 locais_),
        sessao);
    ASSERT_EQ(porPasta.estado, SaidaEscrito) << porPasta.erros.toStdString();
    const QString lotePelo = dir_.filePath("lote-kerberos");
    const Execucao lote = executar(comBases(QStringList{"lote"} + comTicket(motor_->servidor()) +
                                                QStringList{"--ano", "2025", "--pasta", lotePelo},
                                            remotas),
                                   sessao);
    ASSERT_EQ(lote.estado, SaidaEscrito) << lote.erros.toStdString();
    const QStringList ficheiros = QDir(loteLocal).entryList(QDir::Files);
    ASSERT_EQ(ficheiros.size(), locais_.size());
    EXPECT_EQ(QDir(lotePelo).entryList(QDir::Files), ficheiros);
    for (const QString& nome : ficheiros) {
        SCOPED_TRACE(nome.toStdString());
        EXPECT_EQ(lerFicheiro(QDir(lotePelo).filePath(nome)), lerFicheiro(QDir(loteLocal).filePath(nome)));
    }

    // The server saw the clerk's Windows login, carried by the ticket.
    const Resultado<QList<QStringList>> logins = motor_->consultar(
        QStringLiteral("SELECT name FROM sys.server_principals WHERE type = 'U' AND name = '%1'")
            .arg(dominio_->loginWindows()));
    ASSERT_TRUE(logins.ok()) << logins.falha().descricao.toStdString();
    EXPECT_EQ(logins->size(), 1);
}

// A session without a valid ticket: nothing is asked of the server; the clerk
// reads that there is none, how to get one, and that a domain account with
// its password still works. The old file stays.
TEST_F(BilheteKerberos, SemBilheteValidoDizComoObterUm)
{
    const QString expirado = cache("expirado");
    ASSERT_TRUE(dominio_->obterBilhete(expirado, dominio_->conta(), QStringLiteral("2s")).ok());
    // Until it has expired, as the library's own klist says.
    QDeadlineTimer prazo(60000);
    while (!dominio_->expirado(expirado) && !prazo.hasExpired()) QThread::msleep(200);
    ASSERT_TRUE(dominio_->expirado(expirado));

    const QString ficheiro = dir_.filePath("anterior.txt");
    {
        QFile anterior(ficheiro);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(declaracaoAnterior());
    }
    struct Caso {
        const char* nome;
        QString cache;
    };
    const Caso casos[] = {{"sem bilhete", cache("nenhum")}, {"bilhete expirado", expirado}};
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const Execucao execucao =
            executar(comTicket(motor_->servidor()) +
                         QStringList{"--ano", "2025", "--ficheiro", ficheiro, "--base-dados", "master"},
                     dominio_->ambiente(caso.cache));
        EXPECT_EQ(execucao.estado, SaidaFalha) << execucao.erros.toStdString();
        for (const char* parte :
             {"não há bilhete Kerberos da sessão do Windows neste computador, ou já expirou",
              "obtenha-o com kinit utilizador@DOMINIO",
              "ou indique uma conta do domínio, DOMINIO\\utilizador, com a sua palavra-passe"})
            EXPECT_TRUE(execucao.erros.contains(QString::fromUtf8(parte))) << execucao.erros.toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    }
}

// What a domain office meets, each said in its own words, the library's or
// the server's text after them; nothing is written, the old file stays.
TEST_F(BilheteKerberos, CadaRecusaDeUmDominioNasSuasPalavras)
{
    QString razao;
    // A server whose key is not the one the domain has for its name: its SPN
    // registered for another service account.
    const std::unique_ptr<MotorTsql> alheio = MotorTsql::comChaveAlheia(&razao);
    ASSERT_TRUE(alheio) << razao.toStdString();
    const QString faketime = bibliotecaFaketime();
    const QString porta = motor_->servidor().section(u',', 1);
    // A SQL Server at a name the domain has no service for: the stand-in, at localhost.
    const std::unique_ptr<ServidorTds> semServico =
        ServidorTds::iniciar(servidorLocal(), QStringLiteral("sa"), QStringLiteral("x"), &razao);
    ASSERT_TRUE(semServico) << razao.toStdString();
    // The domain's configuration with its KDC at a port where nothing listens.
    const QString semKdc = dir_.filePath("sem-kdc.conf");
    {
        QString configuracao =
            QString::fromUtf8(lerFicheiro(dominio_->pasta() + QStringLiteral("/krb5.conf")));
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        const quint16 fechada = livre.serverPort();
        livre.close();
        const qsizetype kdc = configuracao.indexOf(QStringLiteral("kdc = 127.0.0.1:"));
        ASSERT_GE(kdc, 0) << configuracao.toStdString();
        const qsizetype fim = configuracao.indexOf(u'\n', kdc);
        configuracao.replace(kdc, fim - kdc, QStringLiteral("kdc = 127.0.0.1:%1").arg(fechada));
        QFile ficheiro(semKdc);
        ASSERT_TRUE(ficheiro.open(QIODevice::WriteOnly));
        ficheiro.write(configuracao.toUtf8());
    }

    struct Caso {
        const char* nome;
        QString principal;
        QString servidor;
        bool relogioAdiantado;
        QStringList mensagem;       // the Portuguese words, then the library's or the server's
        QString configuracao = {};  // the session's Kerberos configuration, when not the domain's
    };
    const Caso casos[] = {
        {"a chave do servidor não é a do domínio",
         dominio_->conta(),
         alheio->servidor(),
         false,
         {"o servidor não aceitou o bilhete Kerberos que o domínio deu para ele: a chave com que o lê não é "
          "a "
          "que o domínio tem para o seu nome de serviço (SPN)",
          "Adaptive Server connection failed"}},
        // SQL Server answers 18456, "Login failed for user 'M10\semlogin'",
        // which the program tells as a Windows login the server does not have
        // (see LigacaoRecusada.CadaRecusaTemASuaMensagem); this engine says
        // instead that its role for the account does not exist, with a number of
        // its own.
        {"a conta do domínio sem login no servidor",
         dominio_->semLogin(),
         motor_->servidor(),
         false,
         {QStringLiteral("role \"%1@").arg(dominio_->semLogin()), "does not exist"}},
        {"a hora deste computador quinze minutos à frente da do domínio",
         dominio_->conta(),
         motor_->servidor(),
         true,
         {"a hora deste computador difere da do domínio mais do que o Kerberos tolera",
          "Clock skew too great"}},
        {"o servidor indicado pelo endereço IP",
         dominio_->conta(),
         QStringLiteral("127.0.0.1,") + porta,
         false,
         {"o servidor foi indicado pelo endereço IP 127.0.0.1, e o Kerberos só dá bilhetes para o nome do "
          "servidor: indique-o pelo nome",
          QStringLiteral("MSSQLSvc/127.0.0.1:%1@").arg(porta), "not found in Kerberos database"}},
        {"um nome para que o domínio não tem SPN",
         dominio_->conta(),
         QStringLiteral("localhost,%1").arg(semServico->porta()),
         false,
         {"o domínio não conhece nenhum SQL Server com esse nome (o seu nome de serviço, SPN, não está "
          "registado)",
          QStringLiteral("MSSQLSvc/localhost:%1@").arg(semServico->porta()),
          "not found in Kerberos database"}},
        {"o controlador do domínio não responde",
         dominio_->conta(),
         motor_->servidor(),
         false,
         {"o Kerberos não deu um bilhete para o servidor: confirme que este computador chega ao controlador "
          "do "
          "domínio",
          "Cannot contact any KDC"},
         semKdc},
    };
    const QString ficheiro = dir_.filePath("anterior.txt");
    {
        QFile anterior(ficheiro);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(declaracaoAnterior());
    }
    int indice = 0;
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        ++indice;
        if (caso.relogioAdiantado && faketime.isEmpty()) {
            ADD_FAILURE()
                << "Falta a libfaketime (pacote libfaketime, scripts/setup.sh), que adianta o relógio "
                   "de um só programa.";
            continue;
        }
        // A ticket of its own each: none for the server yet, so the domain is asked for one.
        const QString bilhetes = cache(QStringLiteral("recusa%1").arg(indice));
        ASSERT_TRUE(dominio_->obterBilhete(bilhetes, caso.principal).ok());
        QProcessEnvironment ambiente = dominio_->ambiente(bilhetes);
        if (!caso.configuracao.isEmpty()) ambiente.insert(QStringLiteral("KRB5_CONFIG"), caso.configuracao);
        if (caso.relogioAdiantado) {
            ambiente.insert(QStringLiteral("LD_PRELOAD"), faketime);
            ambiente.insert(QStringLiteral("FAKETIME"), QStringLiteral("+15m"));
            // Built with AddressSanitizer, the program would refuse to start
            // with a library loaded ahead of the sanitizer's.
            const QString asan = ambiente.value(QStringLiteral("ASAN_OPTIONS"));
            ambiente.insert(QStringLiteral("ASAN_OPTIONS"), (asan.isEmpty() ? QString() : asan + u':') +
                                                                QStringLiteral("verify_asan_link_order=0"));
        }
        const Execucao execucao =
            executar(comTicket(caso.servidor) +
                         QStringList{"--ano", "2025", "--ficheiro", ficheiro, "--base-dados", "master"},
                     ambiente);
        EXPECT_EQ(execucao.estado, SaidaFalha) << execucao.erros.toStdString();
        for (const QString& parte : caso.mensagem)
            EXPECT_TRUE(execucao.erros.contains(parte)) << execucao.erros.toStdString();
        EXPECT_FALSE(execucao.erros.contains(QStringLiteral("não respondeu como um SQL Server")))
            << execucao.erros.toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    }
}

}  // namespace
}  // namespace m10::teste
