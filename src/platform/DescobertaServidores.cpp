/*
 * Sends SQL Server Resolution Protocol requests over UDP and collects the server names that come
 * back. ProcurarServidores asks each listed host directly and, when OpcoesDescobertaDe turned it
 * on from the settings file, also broadcasts one request. It then reads answers until its deadline
 * passes, or until every directly asked host has answered when no broadcast went out. Each answer
 * goes through LerResposta, which turns its records into "HOST" or "HOST\INSTANCE". Names are
 * gathered without duplicates, and the result is a failure only when the socket cannot be bound.
 */
#include "platform/OperacoesServidor.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QStringDecoder>
#include <QUdpSocket>

#include <algorithm>

namespace m10 {

// SQL Server Resolution Protocol: a one-byte request to UDP port 1434, answered
// by SVR_RESP (0x05, a 16-bit little-endian length, then records such as
// "ServerName;PC01;InstanceName;SQLEXPRESS;IsClustered;No;Version;...;tcp;1433;;").

namespace {

constexpr char PedidoUnicast = 0x03;    // CLNT_UCAST_EX
constexpr char PedidoDifusao = 0x02;    // CLNT_BCAST_EX
constexpr quint8 RespostaServidor = 0x05;  // SVR_RESP

// Decodes the payload as UTF-8 and falls back to Latin-1 when the bytes are not valid UTF-8, so an
// answer always yields some text.
QString TextoResposta(const QByteArray& bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8(bytes);
    return utf8.hasError() ? QString::fromLatin1(bytes) : texto;
}

// The server names of one answer, as "HOST" or "HOST\INSTANCE".
QStringList LerResposta(const QByteArray& datagrama)
{
    // An answer shorter than the three-byte header, or one with any other first byte, gives no
    // names rather than a failure.
    if (datagrama.size() < 3 || static_cast<quint8>(datagrama[0]) != RespostaServidor) return {};
    // The payload length is little-endian, so header bytes 0x2A 0x01 give 42 + 256 = 298; mid()
    // stops at the datagram's end if fewer bytes arrived.
    const int tamanho = static_cast<quint8>(datagrama[1]) | (static_cast<quint8>(datagrama[2]) << 8);
    const QString texto = TextoResposta(datagrama.mid(3, tamanho));
    QStringList nomes;
    // Records end in ";;". Inside a record, fields alternate key;value, so only the values that
    // follow the two keys are kept.
    for (const QString& registo : texto.split(QStringLiteral(";;"), Qt::SkipEmptyParts)) {
        const QStringList campos = registo.split(u';');
        QString servidor;
        QString instancia;
        // The i + 1 bound skips a trailing key that has no value.
        for (qsizetype i = 0; i + 1 < campos.size(); i += 2) {
            if (campos[i].compare(QStringLiteral("ServerName"), Qt::CaseInsensitive) == 0) servidor = campos[i + 1];
            if (campos[i].compare(QStringLiteral("InstanceName"), Qt::CaseInsensitive) == 0) instancia = campos[i + 1];
        }
        servidor = servidor.trimmed();
        instancia = instancia.trimmed();
        if (servidor.isEmpty()) continue;
        // The default instance is reached by the host name alone, so
        // "ServerName;PC01;InstanceName;MSSQLSERVER" gives "PC01", while an instance of SQLEXPRESS
        // gives "PC01\SQLEXPRESS".
        if (instancia.isEmpty() || instancia.compare(QStringLiteral("MSSQLSERVER"), Qt::CaseInsensitive) == 0)
            nomes.append(servidor);
        else
            nomes.append(servidor + u'\\' + instancia);
    }
    return nomes;
}

}  // namespace

OpcoesDescoberta OpcoesDescobertaDe(const FicheiroConfiguracao& configuracao)
{
    OpcoesDescoberta opcoes;
    const auto valor = configuracao.LerValor(QStringLiteral("SQL"), QStringLiteral("ProcurarNaRede"));
    // Broadcasting is on only when the key reads back as exactly "1" after trimming; a missing
    // key, a read failure or any other value leaves it off.
    opcoes.difusao = valor.ok() && valor->trimmed() == u'1';
    return opcoes;
}

Resultado<QStringList> ProcurarServidores(const OpcoesDescoberta& opcoes)
{
    // A negative prazoMs is clamped to zero, which expires at once, so the loop below never runs.
    const QDeadlineTimer prazo(std::max(opcoes.prazoMs, 0));
    QUdpSocket socket;
    // Port 0 lets the system pick a free local port; answers come back to it.
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return Falha{static_cast<qint64>(socket.error()),
                     QStringLiteral("Não foi possível procurar servidores: %1").arg(socket.errorString())};

    QList<QHostAddress> porResponder;
    for (const QHostAddress& anfitriao : opcoes.anfitrioes) {
        // Only hosts whose one-byte request was actually sent are waited for. A failed send
        // neither counts as an answer nor holds up the end of the search.
        if (socket.writeDatagram(QByteArray(1, PedidoUnicast), anfitriao, opcoes.porta) == 1) porResponder.append(anfitriao);
    }
    // Whether the broadcast was sent is not checked; with it on, the loop runs until the deadline
    // in any case.
    if (opcoes.difusao) socket.writeDatagram(QByteArray(1, PedidoDifusao), QHostAddress::Broadcast, opcoes.porta);

    QStringList nomes;
    // Without the broadcast, the search ends as soon as every host asked has answered.
    while (!prazo.hasExpired() && (opcoes.difusao || !porResponder.isEmpty())) {
        // Runs on every pass, at least every 50 ms, so a window can repaint while the search
        // blocks.
        if (opcoes.processarEventos) opcoes.processarEventos();
        // Waits at most 50 ms, or less when the deadline is nearer, so that the deadline and
        // processarEventos are checked often.
        const int espera = static_cast<int>(std::min<qint64>(prazo.remainingTime(), 50));
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(espera)) continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagrama = socket.receiveDatagram();
            // An invalid datagram means nothing more could be read, so draining stops and the
            // outer loop goes on.
            if (!datagrama.isValid()) break;
            const QStringList recebidos = LerResposta(datagrama.data());
            // A datagram that held no names does not mark its sender as having answered.
            if (recebidos.isEmpty()) continue;
            // The tolerant comparison lets an IPv4-mapped IPv6 sender address match the IPv4 host
            // it was sent to.
            porResponder.removeIf([&](const QHostAddress& a) { return a.isEqual(datagrama.senderAddress(), QHostAddress::TolerantConversion); });
            for (const QString& nome : recebidos) {
                // Duplicates are dropped ignoring case, so a server heard both directly and by
                // broadcast appears once, in the order it was first heard.
                if (!nomes.contains(nome, Qt::CaseInsensitive)) nomes.append(nome);
            }
        }
    }
    // Hosts still unanswered at the deadline are not a failure; the names heard so far are
    // returned.
    return nomes;
}

}  // namespace m10
