#pragma once

#include "declaration/Resultado.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <chrono>

namespace m10 {

// The SQL Server Resolution Protocol (UDP port 1434): the one-byte requests
// and the server's answer SVR_RESP (0x05, a 16-bit little-endian length, then
// records such as "ServerName;PC01;InstanceName;SQLEXPRESS;IsClustered;No;
// Version;15.0.2000.5;tcp;1433;;").
inline constexpr char PedidoSsrpDifusao = 0x02;  // CLNT_BCAST_EX
inline constexpr char PedidoSsrpUnicast = 0x03;  // CLNT_UCAST_EX
inline constexpr quint16 PortaSsrp = 1434;

struct InstanciaAnunciada {
    QString servidor;
    QString instancia;
    quint16 portaTcp = 0;  // 0 when the instance does not listen on TCP

    // "HOST", or "HOST\INSTANCE" for a named instance.
    QString nome() const;
};

// The instances of one answer, in its order; none when it is not an answer.
QList<InstanciaAnunciada> lerRespostaSsrp(const QByteArray& datagrama);

// The TCP port of a named instance, asked of the host's resolution service
// (on PortaSsrp). Silence for `limite`, an unknown instance or one without TCP
// is a failure that says which.
Resultado<quint16> portaDaInstancia(const QString& anfitriao, const QString& instancia,
                                    std::chrono::milliseconds limite);

}  // namespace m10
