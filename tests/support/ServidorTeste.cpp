#include "ServidorTeste.h"

#include "support/ScriptApoio.h"

#include <QHostAddress>
#include <QRandomGenerator>

namespace m10::teste {

namespace {

// A support script's exit code when its address is taken: another test drew the same one.
constexpr int kEnderecoOcupado = 3;

}  // namespace

std::unique_ptr<ServidorTds> ServidorTds::iniciar(const QString& pasta, const QString& utilizador,
                                                  const QString& password, QString* erro,
                                                  const QString& endereco, const QStringList& opcoes,
                                                  const QString& registo)
{
    QStringList argumentos{QStringLiteral("--pasta"),      caminhoParaScript(pasta),
                           QStringLiteral("--utilizador"), utilizador,
                           QStringLiteral("--password"),   password};
    const QString ficheiroRegisto = registo.isEmpty() ? qEnvironmentVariable("M10_REGISTO_TDS") : registo;
    if (!ficheiroRegisto.isEmpty())
        argumentos << QStringLiteral("--registo") << caminhoParaScript(ficheiroRegisto);
    argumentos << opcoes;

#ifdef Q_OS_WIN
    // Under Wine the host's FreeTDS stands in for SQL Server's drivers, and
    // with "HOST,PORT" or "HOST\INSTANCE" it leaves a NUL in the login's
    // server name, which a real server refuses, and so does the stand-in. So
    // there the stand-in listens where the server's name alone reaches it:
    // SQL Server's default port, 1433, of an address of its own (the tests'
    // FreeTDS takes 1433 for its default: TDSPORT, scripts/windows.sh).
    const bool aoAcaso = endereco == QStringLiteral("127.0.0.1");
    const quint16 portaPedida = PortaOmissaoSqlServer;
#else
    const bool aoAcaso = false;
    const quint16 portaPedida = 0;
#endif
    // An address drawn at random may be another test's: drawn again.
    for (int tentativa = 0; tentativa < (aoAcaso ? 5 : 1); ++tentativa) {
        const QString escolhido = aoAcaso ? enderecoLoopbackAleatorio() : endereco;
        ArranqueScript arranque =
            iniciarScript("servidor_tds.py",
                          argumentos + QStringList{QStringLiteral("--endereco"), escolhido,
                                                   QStringLiteral("--porta"), QString::number(portaPedida)},
                          erro);
        if (!arranque.script) {
            if (arranque.codigoSaida == kEnderecoOcupado) continue;
            return nullptr;
        }
        bool numero = false;
        const QStringList partes = arranque.linha.split(QLatin1Char(' '));
        const uint porta =
            partes.size() == 2 && partes[0] == QLatin1String("PORTA") ? partes[1].toUInt(&numero) : 0;
        if (!numero || porta == 0 || porta > 65535) {
            definirErro(erro,
                        QStringLiteral("resposta inesperada do servidor de teste: %1").arg(arranque.linha));
            return nullptr;
        }
        std::unique_ptr<ServidorTds> servidor(new ServidorTds);
        servidor->script_ = std::move(arranque.script);
        servidor->endereco_ = escolhido;
        servidor->porta_ = static_cast<quint16>(porta);
        return servidor;
    }
    return nullptr;
}

ServidorTds::~ServidorTds() = default;

QString ServidorTds::nomeServidor() const
{
    if (porta_ == PortaOmissaoSqlServer) return endereco_;
    return QStringLiteral("%1,%2").arg(endereco_).arg(porta_);
}

std::unique_ptr<RespondedorSsrp> RespondedorSsrp::iniciar(const QList<Instancia>& instancias, QString* erro,
                                                          const QString& endereco)
{
    QStringList argumentosInstancias;
    for (const Instancia& instancia : instancias)
        argumentosInstancias << QStringLiteral("--instancia")
                             << QStringLiteral("%1:%2").arg(instancia.nome).arg(instancia.porta);

    // A random address may already be taken by another test's responder: draw again.
    const int tentativas = endereco.isEmpty() ? 5 : 1;
    for (int tentativa = 0; tentativa < tentativas; ++tentativa) {
        const QString escolhido = endereco.isEmpty() ? enderecoLoopbackAleatorio() : endereco;
        ArranqueScript arranque =
            iniciarScript("respondedor_ssrp.py",
                          QStringList{QStringLiteral("--endereco"), escolhido} + argumentosInstancias, erro);
        if (!arranque.script) {
            if (arranque.codigoSaida == kEnderecoOcupado) continue;
            return nullptr;
        }
        if (arranque.linha != QLatin1String("PRONTO")) {
            definirErro(erro, QStringLiteral("resposta inesperada do respondedor: %1").arg(arranque.linha));
            return nullptr;
        }
        std::unique_ptr<RespondedorSsrp> respondedor(new RespondedorSsrp);
        respondedor->script_ = std::move(arranque.script);
        respondedor->endereco_ = escolhido;
        return respondedor;
    }
    return nullptr;
}

RespondedorSsrp::~RespondedorSsrp() = default;

std::unique_ptr<Retransmissor> Retransmissor::iniciar(const QString& endereco, quint16 porta, int atrasoMs,
                                                      const QString& contagem, QString* erro)
{
    QStringList argumentos{QStringLiteral("--destino"), QStringLiteral("%1:%2").arg(endereco).arg(porta),
                           QStringLiteral("--atraso-ms"), QString::number(atrasoMs)};
    if (!contagem.isEmpty()) argumentos << QStringLiteral("--contagem") << caminhoParaScript(contagem);
    ArranqueScript arranque = iniciarScript("retransmissor.py", argumentos, erro);
    if (!arranque.script) return nullptr;
    bool numero = false;
    const uint lida =
        arranque.linha.startsWith(QStringLiteral("PORTA ")) ? arranque.linha.mid(6).toUInt(&numero) : 0;
    if (!numero || lida == 0 || lida > 65535) {
        definirErro(erro, QStringLiteral("resposta inesperada do retransmissor: %1").arg(arranque.linha));
        return nullptr;
    }
    std::unique_ptr<Retransmissor> retransmissor(new Retransmissor);
    retransmissor->script_ = std::move(arranque.script);
    retransmissor->porta_ = static_cast<quint16>(lida);
    return retransmissor;
}

Retransmissor::~Retransmissor() = default;

QString Retransmissor::nomeServidor() const
{
    return QStringLiteral("127.0.0.1,%1").arg(porta_);
}

QString escutarComoSqlServer(QTcpServer& escuta)
{
#ifdef Q_OS_WIN
    // An address drawn at random may be another test's: drawn again.
    for (int tentativa = 0; tentativa < 5; ++tentativa) {
        const QString endereco = enderecoLoopbackAleatorio();
        if (escuta.listen(QHostAddress(endereco), PortaOmissaoSqlServer)) return endereco;
    }
    return {};
#else
    if (!escuta.listen(QHostAddress::LocalHost)) return {};
    return QStringLiteral("127.0.0.1,%1").arg(escuta.serverPort());
#endif
}

QString enderecoLoopbackAleatorio()
{
    auto* gerador = QRandomGenerator::global();
    // Second octet from 1 keeps clear of 127.0.0.x, where the usual services live.
    return QStringLiteral("127.%1.%2.%3")
        .arg(gerador->bounded(1, 255))
        .arg(gerador->bounded(0, 256))
        .arg(gerador->bounded(1, 255));
}

}  // namespace m10::teste
