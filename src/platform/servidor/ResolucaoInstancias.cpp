/*
 * Speaks the client side of the SQL Server Resolution Protocol. lerRespostaSsrp turns an SVR_RESP
 * datagram into its announced instances. portaDaInstancia resolves the host, sends the unicast
 * request to port 1434 and resends it each second, then looks for the named instance in the first
 * readable answer. nome gives the "HOST" or "HOST\INSTANCE" form.
 */
#include "platform/servidor/ResolucaoInstancias.h"

#include <QDeadlineTimer>
#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QStringDecoder>
#include <QStringList>
#include <QUdpSocket>

#include <algorithm>

namespace m10 {

namespace {

constexpr quint8 RespostaServidor = 0x05;  // SVR_RESP

QString textoResposta(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    // Text that is not valid UTF-8 is read as Latin-1 instead, which takes any byte.
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

Resultado<QHostAddress> enderecoDe(const QString& anfitriao)
{
    QHostAddress endereco;
    // A literal address is used without a lookup; otherwise the first IPv4 address is preferred,
    // then whichever address came first.
    if (endereco.setAddress(anfitriao)) return endereco;
    const QHostInfo info = QHostInfo::fromName(anfitriao);
    for (const QHostAddress& a : info.addresses()) {
        if (a.protocol() == QAbstractSocket::IPv4Protocol) return a;
    }
    if (!info.addresses().isEmpty()) return info.addresses().front();
    return Falha{
        Origem::Rede,
        QStringLiteral("O servidor %1 não foi encontrado na rede: %2").arg(anfitriao, info.errorString())};
}

}  // namespace

QString InstanciaAnunciada::nome() const
{
    // The default instance, unnamed or MSSQLSERVER, is named by the host alone.
    if (instancia.isEmpty() || instancia.compare(QStringLiteral("MSSQLSERVER"), Qt::CaseInsensitive) == 0)
        return servidor;
    return servidor + u'\\' + instancia;
}

QList<InstanciaAnunciada> lerRespostaSsrp(const QByteArray& datagrama)
{
    // Too short for the header, or not SVR_RESP: not an answer, so no instances.
    if (datagrama.size() < 3 || static_cast<quint8>(datagrama[0]) != RespostaServidor) return {};
    // Little-endian: bytes 0x2A 0x01 give 0x012A = 298; mid takes what there is if the datagram is
    // shorter.
    const int tamanho = static_cast<quint8>(datagrama[1]) | (static_cast<quint8>(datagrama[2]) << 8);
    QList<InstanciaAnunciada> instancias;
    for (const QString& registo :
         textoResposta(datagrama.mid(3, tamanho)).split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QStringList campos = registo.split(u';');
        InstanciaAnunciada anunciada;
        // Fields alternate key and value; an unpaired last field is ignored, and unknown keys are
        // skipped.
        for (qsizetype i = 0; i + 1 < campos.size(); i += 2) {
            const QString& chave = campos[i];
            const QString valor = campos[i + 1].trimmed();
            if (chave.compare(QStringLiteral("ServerName"), Qt::CaseInsensitive) == 0)
                anunciada.servidor = valor;
            else if (chave.compare(QStringLiteral("InstanceName"), Qt::CaseInsensitive) == 0)
                anunciada.instancia = valor;
            else if (chave.compare(QStringLiteral("tcp"), Qt::CaseInsensitive) == 0)
                anunciada.portaTcp = valor.toUShort();
        }
        if (!anunciada.servidor.isEmpty()) instancias.append(anunciada);
    }
    return instancias;
}

Resultado<quint16> portaDaInstancia(const QString& anfitriao, const QString& instancia,
                                    std::chrono::milliseconds limite)
{
    // A negative limit counts as 0, so the loop below never runs and the result is the no-answer
    // failure.
    const QDeadlineTimer prazo(std::max(limite, std::chrono::milliseconds(0)));
    auto endereco = enderecoDe(anfitriao);
    if (!endereco) return endereco.falha();
    QUdpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);  // a datagram to the local network: no proxy to ask for
    // The socket's family follows the address's, so an IPv6 host is asked from an IPv6 socket.
    if (!socket.bind(endereco->protocol() == QAbstractSocket::IPv6Protocol
                         ? QHostAddress(QHostAddress::AnyIPv6)
                         : QHostAddress(QHostAddress::AnyIPv4)))
        return Falha{Origem::Rede, QStringLiteral("Não foi possível perguntar a porta da instância %1: %2")
                                       .arg(instancia, socket.errorString())};

    // The whole list rather than the one instance: the real service stays
    // silent about an instance it does not have, and silence says nothing.
    QDeadlineTimer reenvio(0);
    while (!prazo.hasExpired()) {
        if (reenvio.hasExpired()) {
            // Sent at once on the first pass, since reenvio starts expired, then again each second
            // until an answer or the deadline.
            socket.writeDatagram(QByteArray(1, PedidoSsrpUnicast), *endereco, PortaSsrp);
            reenvio.setRemainingTime(1000);  // datagrams get lost
        }
        // Sleeps until the deadline or the next resend, whichever comes first.
        const int espera = static_cast<int>(std::min(prazo.remainingTime(), reenvio.remainingTime()));
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(std::max(espera, 1))) continue;
        while (socket.hasPendingDatagrams()) {
            const QList<InstanciaAnunciada> anunciadas = lerRespostaSsrp(socket.receiveDatagram().data());
            // A datagram that is no answer is skipped and the wait goes on.
            if (anunciadas.isEmpty()) continue;
            QStringList nomes;
            for (const InstanciaAnunciada& anunciada : anunciadas) {
                if (anunciada.instancia.compare(instancia, Qt::CaseInsensitive) == 0) {
                    if (anunciada.portaTcp == 0)
                        return Falha{
                            Origem::Rede,
                            QStringLiteral("A instância %1 do servidor %2 não aceita ligações TCP/IP.")
                                .arg(instancia, anfitriao)};
                    return anunciada.portaTcp;
                }
                nomes.append(anunciada.instancia);
            }
            // The first readable answer decides: an instance it does not list fails at once,
            // naming those it has.
            return Falha{Origem::Rede, QStringLiteral("O servidor %1 não tem a instância %2 (tem: %3).")
                                           .arg(anfitriao, instancia, nomes.join(QStringLiteral(", ")))};
        }
    }
    return Falha{
        Origem::Rede,
        QStringLiteral("O servidor %1 não respondeu à pergunta pela instância %2 (serviço SQL Server "
                       "Browser, porta UDP %3).")
            .arg(anfitriao, instancia)
            .arg(PortaSsrp)};
}

}  // namespace m10
