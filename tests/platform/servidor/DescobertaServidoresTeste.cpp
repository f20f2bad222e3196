// Server discovery against a resolution-protocol responder on loopback.

#include "platform/servidor/DescobertaServidores.h"
#include "platform/servidor/OperacoesServidor.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// Answers each request on 127.0.0.1 with the records given. It runs on the
// test's own thread, so it answers only while the search lets events run.
class Respondedor {
public:
    // Binds on loopback and, for each datagram read, records the request. Unless the reply is
    // empty, it answers the sender with one frame wrapping the given records.
    explicit Respondedor(QByteArray resposta) : resposta_(std::move(resposta))
    {
        // As the search's own socket: on loopback no proxy is asked for.
        socket_.setProxy(QNetworkProxy::NoProxy);
        // Port 0 lets the system pick a free port, which porta() then hands to the search options.
        EXPECT_TRUE(socket_.bind(QHostAddress::LocalHost, 0));
        // The loop drains every queued datagram per signal, so requests arriving together are each
        // recorded and answered.
        QObject::connect(&socket_, &QUdpSocket::readyRead, [this] {
            while (socket_.hasPendingDatagrams()) {
                const QNetworkDatagram pedido = socket_.receiveDatagram();
                pedidos_.append(pedido.data());
                // An empty reply makes a mute responder: the request still counts in pedidos(),
                // but nothing goes back.
                if (resposta_.isEmpty()) continue;
                QByteArray datagrama(1, '\x05');
                // The length goes low byte first, then high: a 300-byte reply gives 0x2C, then
                // 0x01.
                datagrama.append(static_cast<char>(resposta_.size() & 0xFF));
                datagrama.append(static_cast<char>(resposta_.size() >> 8));
                datagrama.append(resposta_);
                socket_.writeDatagram(datagrama, pedido.senderAddress(),
                                      static_cast<quint16>(pedido.senderPort()));
            }
        });
    }
    quint16 porta() const { return socket_.localPort(); }
    const QList<QByteArray>& pedidos() const { return pedidos_; }

private:
    QByteArray resposta_;
    QUdpSocket socket_;
    QList<QByteArray> pedidos_;
};

// Asks only loopback at the responder's port. processarEventos must run Qt events, because the
// responder shares this thread and reads nothing otherwise.
OpcoesDescoberta Opcoes(quint16 porta, int prazoMs)
{
    OpcoesDescoberta opcoes;
    opcoes.anfitrioes = {QHostAddress(QHostAddress::LocalHost)};
    opcoes.porta = porta;
    opcoes.prazoMs = prazoMs;
    opcoes.processarEventos = [] { QCoreApplication::processEvents(); };
    return opcoes;
}

TEST(Descoberta, InstanciasAnunciadasVoltamPelaOrdemDaResposta)
{
    // The default instance comes back as the bare host name. The extra field pair after the third
    // record's port is passed over. The fourth record repeats the second but for letter case, so
    // only three names return, in reply order.
    Respondedor respondedor(
        "ServerName;PC01;InstanceName;MSSQLSERVER;IsClustered;No;Version;15.0.2000.5;tcp;1433;;"
        "ServerName;PC01;InstanceName;SQLEXPRESS;IsClustered;No;Version;15.0.2000.5;tcp;49712;;"
        "ServerName;PC01;InstanceName;CONTAB;IsClustered;No;Version;10.50.1600.1;tcp;1533;np;"
        "\\\\PC01\\pipe\\x;;"
        "ServerName;pc01;InstanceName;sqlexpress;IsClustered;No;Version;15.0.2000.5;tcp;49712;;");
    QElapsedTimer relogio;
    relogio.start();
    const auto nomes = procurarServidores(Opcoes(respondedor.porta(), 5000));
    ASSERT_TRUE(nomes.ok()) << nomes.falha().descricao.toStdString();
    EXPECT_EQ(*nomes, QStringList({QStringLiteral("PC01"), QStringLiteral("PC01\\SQLEXPRESS"),
                                   QStringLiteral("PC01\\CONTAB")}));
    // Every host asked has answered: no need to wait for the deadline.
    EXPECT_LT(relogio.elapsed(), 2000);
    // Once answered, the search does not send its request again.
    ASSERT_EQ(respondedor.pedidos().size(), 1);
    EXPECT_EQ(respondedor.pedidos().front(), QByteArray(1, '\x03'));
}

TEST(Descoberta, SilencioTerminaNoPrazo)
{
    Respondedor mudo{QByteArray()};
    int chamadas = 0;
    OpcoesDescoberta opcoes = Opcoes(mudo.porta(), 600);
    opcoes.processarEventos = [&] {
        ++chamadas;
        QCoreApplication::processEvents();
    };
    QElapsedTimer relogio;
    relogio.start();
    const auto nomes = procurarServidores(opcoes);
    const qint64 decorrido = relogio.elapsed();
    ASSERT_TRUE(nomes.ok());
    EXPECT_TRUE(nomes->isEmpty());
    // The bounds bracket the 600 ms deadline, so the search neither gives up early nor lingers
    // long past it.
    EXPECT_GE(decorrido, 550);
    EXPECT_LT(decorrido, 1500);
    EXPECT_GT(chamadas, 3);  // the window is let breathe while it waits
    // Silence does not bring a second request.
    EXPECT_EQ(mudo.pedidos().size(), 1);
}

TEST(Descoberta, RespostaMalFormadaNaoContaNemTrava)
{
    // The first record has no known field and the second has an empty server name. Neither yields
    // a name, yet the search still returns success with an empty list.
    Respondedor estranho("sem campos conhecidos;;ServerName;;InstanceName;X;;");
    const auto nomes = procurarServidores(Opcoes(estranho.porta(), 400));
    ASSERT_TRUE(nomes.ok());
    EXPECT_TRUE(nomes->isEmpty());
}

TEST(Descoberta, DifusaoSoQuandoAConfiguracaoALiga)
{
    QTemporaryDir pasta;
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(pasta.filePath(QStringLiteral("Viduva10.zan")));
    // With no settings file written yet, difusao is false.
    EXPECT_FALSE(opcoesDescobertaDe(configuracao).difusao);
    ASSERT_TRUE(
        configuracao.GravarValor(QStringLiteral("SQL"), QStringLiteral("ProcurarNaRede"), QStringLiteral("0"))
            .ok());
    // A stored "0" leaves it off; only "1", below, turns it on, with loopback as the single host
    // and 1434 as the port.
    EXPECT_FALSE(opcoesDescobertaDe(configuracao).difusao);
    ASSERT_TRUE(
        configuracao.GravarValor(QStringLiteral("SQL"), QStringLiteral("ProcurarNaRede"), QStringLiteral("1"))
            .ok());
    const OpcoesDescoberta opcoes = opcoesDescobertaDe(configuracao);
    EXPECT_TRUE(opcoes.difusao);
    EXPECT_EQ(opcoes.anfitrioes, QList<QHostAddress>({QHostAddress(QHostAddress::LocalHost)}));
    EXPECT_EQ(opcoes.porta, 1434);
}

}  // namespace
