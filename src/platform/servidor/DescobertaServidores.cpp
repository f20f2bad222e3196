/*
 * Asks SQL Server resolution services over UDP for their instances. It sends a unicast request to
 * each listed host and, if enabled, one broadcast. It then gathers names from each answer until
 * the deadline passes or, without the broadcast, until every host written to has answered.
 * opcoesDescobertaDe builds the options from the settings file.
 */
#include "platform/servidor/DescobertaServidores.h"

#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/servidor/ResolucaoInstancias.h"

#include <QDeadlineTimer>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QUdpSocket>

#include <algorithm>

namespace m10 {

OpcoesDescoberta opcoesDescobertaDe(const FicheiroConfiguracao& configuracao)
{
    OpcoesDescoberta opcoes;
    const auto valor = configuracao.LerValor(SeccaoDefinicoes.toString(), QStringLiteral("ProcurarNaRede"));
    // Only "1" after trimming enables the broadcast; a missing key or a failed read leaves it off.
    opcoes.difusao = valor.ok() && valor->trimmed() == u'1';
    return opcoes;
}

Resultado<QStringList> procurarServidores(const OpcoesDescoberta& opcoes)
{
    // A negative prazoMs becomes 0: the deadline has already passed, the loop never runs, and the
    // result is an empty list.
    const QDeadlineTimer prazo(std::max(opcoes.prazoMs, 0));
    QUdpSocket socket;
    // A datagram to the local network goes through no proxy: without this Qt
    // asks the system's proxy settings, on threads of its own, for nothing.
    socket.setProxy(QNetworkProxy::NoProxy);
    if (!socket.bind(QHostAddress(QHostAddress::AnyIPv4), 0))
        return Falha{Origem::Rede,
                     QStringLiteral("Não foi possível procurar servidores: %1").arg(socket.errorString())};

    QList<QHostAddress> porResponder;
    for (const QHostAddress& anfitriao : opcoes.anfitrioes) {
        // Only hosts whose request was written whole are awaited, so an unsent one cannot hold the
        // loop until the deadline.
        if (socket.writeDatagram(QByteArray(1, PedidoSsrpUnicast), anfitriao, opcoes.porta) == 1)
            porResponder.append(anfitriao);
    }
    if (opcoes.difusao)
        socket.writeDatagram(QByteArray(1, PedidoSsrpDifusao), QHostAddress::Broadcast, opcoes.porta);

    QStringList nomes;
    // Without the broadcast, the search ends as soon as every host asked has answered.
    while (!prazo.hasExpired() && (opcoes.difusao || !porResponder.isEmpty())) {
        if (opcoes.processarEventos) opcoes.processarEventos();
        // Waits at most 50 ms, so processarEventos runs about that often.
        const int espera = static_cast<int>(std::min<qint64>(prazo.remainingTime(), 50));
        if (!socket.hasPendingDatagrams() && !socket.waitForReadyRead(espera)) continue;
        while (socket.hasPendingDatagrams()) {
            const QNetworkDatagram datagrama = socket.receiveDatagram();
            if (!datagrama.isValid()) break;
            const QList<InstanciaAnunciada> recebidas = lerRespostaSsrp(datagrama.data());
            if (recebidas.isEmpty()) continue;
            // A host stops being awaited only when it sends an answer that lerRespostaSsrp can
            // read.
            porResponder.removeIf([&](const QHostAddress& a) {
                return a.isEqual(datagrama.senderAddress(), QHostAddress::TolerantConversion);
            });
            for (const InstanciaAnunciada& recebida : recebidas) {
                if (!nomes.contains(recebida.nome(), Qt::CaseInsensitive)) nomes.append(recebida.nome());
            }
        }
    }
    return nomes;
}

}  // namespace m10
