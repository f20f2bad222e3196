#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QTcpServer>

#include <memory>

namespace m10::teste {

class ScriptApoio;

// SQL Server's own port, where a server's name without port or instance reaches it.
inline constexpr quint16 PortaOmissaoSqlServer = 1433;

// Starts tests/support/servidor_tds.py on a free port of `endereco` (on Windows, at port 1433 of
// an address of its own where `endereco` is the default: see ServidorTeste.cpp); stops it (SIGTERM,
// wait) when destroyed. Every NAME.db in `pasta` is the database NAME. The server logs every request it
// receives in the file `registo`, or, without one, in the file the environment variable
// M10_REGISTO_TDS names, if any.
// `opcoes` are the script's other options: {"--dominio", "GABINETE"} makes the account a Windows one,
// GABINETE\USER, which logs in by NTLMv2 only; {"--atraso-ms", "10"} delays every answer; the faults,
// e.g. {"--silencio-em", "NFunc ='2'"}: on the first statement of a batch (or the RPC request) that
// carries that text, after the results of the statements before it, the server stops answering
// (--silencio-em, --truncar-em), closes the connection (--fechar-em), answers what no client can read
// (--ilegivel-em, --comprimento-invalido-em), or answers that statement with an error and goes on with
// the batch (--falhar-em) or ends it (--abortar-em).
class ServidorTds {
public:
    static std::unique_ptr<ServidorTds> iniciar(const QString& pasta, const QString& utilizador,
                                                const QString& password, QString* erro,
                                                const QString& endereco = "127.0.0.1",
                                                const QStringList& opcoes = {}, const QString& registo = {});
    ~ServidorTds();
    ServidorTds(const ServidorTds&) = delete;
    ServidorTds& operator=(const ServidorTds&) = delete;

    quint16 porta() const { return porta_; }
    QString endereco() const { return endereco_; }
    QString nomeServidor() const;  // "ADDRESS,PORT" as a user would type it; ADDRESS alone at 1433

private:
    ServidorTds() = default;

    std::unique_ptr<ScriptApoio> script_;
    QString endereco_;
    quint16 porta_ = 0;
};

// Answers the SQL Server Resolution Protocol on UDP port 1434 of one loopback address, so that
// "ADDRESS\NOME" resolves to the instance's port.
class RespondedorSsrp {
public:
    struct Instancia {
        QString nome;
        quint16 porta;
    };
    static std::unique_ptr<RespondedorSsrp> iniciar(
        const QList<Instancia>& instancias, QString* erro,
        const QString& endereco = {});  // empty = random 127.x.y.z
    ~RespondedorSsrp();
    RespondedorSsrp(const RespondedorSsrp&) = delete;
    RespondedorSsrp& operator=(const RespondedorSsrp&) = delete;

    QString endereco() const { return endereco_; }

private:
    RespondedorSsrp() = default;

    std::unique_ptr<ScriptApoio> script_;
    QString endereco_;
};

// A slow link in front of a server (support/retransmissor.py), on a free port
// of 127.0.0.1: what the server sends reaches the client `atrasoMs` later, a
// round trip per request; the client's requests are counted in the file
// `contagem`, if one is named.
class Retransmissor {
public:
    static std::unique_ptr<Retransmissor> iniciar(const QString& endereco, quint16 porta, int atrasoMs,
                                                  const QString& contagem, QString* erro);
    ~Retransmissor();
    Retransmissor(const Retransmissor&) = delete;
    Retransmissor& operator=(const Retransmissor&) = delete;

    QString nomeServidor() const;  // "127.0.0.1,PORT"

private:
    Retransmissor() = default;

    std::unique_ptr<ScriptApoio> script_;
    quint16 porta_ = 0;
};

// Makes `escuta`, a test's own server that is no SQL Server (one that never
// answers, another service), listen where the program reaches a server by
// name, as the stand-in does (on Windows, port 1433 of an address of its
// own); its name as a clerk would type it, or empty when it could not listen.
QString escutarComoSqlServer(QTcpServer& escuta);

// A random address in 127.0.0.0/8 other than 127.0.0.1, e.g. for a responder and its TDS server.
QString enderecoLoopbackAleatorio();

}  // namespace m10::teste
