#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

namespace m10::teste {

class ScriptApoio;

// Starts tests/support/servidor_tds.py on a free port of `endereco`; stops it (SIGTERM, wait) when
// destroyed. Every NAME.db in `pasta` is the database NAME. With the environment variable
// M10_REGISTO_TDS set to a file name, the server logs every request it receives there.
// `opcoes` are the script's other options: {"--dominio", "GABINETE"} makes the account a Windows one,
// GABINETE\USER, which logs in by NTLMv2 only; the faults, e.g. {"--silencio-em", "NFunc ='2'"}: on a
// request that carries that text the server stops answering (--silencio-em, --truncar-em), closes the
// connection (--fechar-em) or answers what no client can read (--ilegivel-em).
class ServidorTds {
public:
    static std::unique_ptr<ServidorTds> iniciar(const QString& pasta, const QString& utilizador,
                                                const QString& password, QString* erro,
                                                const QString& endereco = "127.0.0.1",
                                                const QStringList& opcoes = {});
    ~ServidorTds();
    ServidorTds(const ServidorTds&) = delete;
    ServidorTds& operator=(const ServidorTds&) = delete;

    quint16 porta() const { return porta_; }
    QString endereco() const { return endereco_; }
    QString nomeServidor() const;  // "ADDRESS,PORT" as a user would type it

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

// A random address in 127.0.0.0/8 other than 127.0.0.1, e.g. for a responder and its TDS server.
QString enderecoLoopbackAleatorio();

}  // namespace m10::teste
