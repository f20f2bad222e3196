#include "ServidorTeste.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>

namespace m10::teste {

namespace {

constexpr int kEsperaArranqueMs = 20000;
constexpr int kEsperaFimMs = 5000;
// The responder's exit code when its address is taken: another test drew the same one.
constexpr int kEnderecoOcupado = 3;

void DefinirErro(QString* erro, const QString& texto)
{
    if (erro) *erro = texto;
}

QString Interpretador()
{
    for (const char* nome : {"python3", "python"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty()) return caminho;
    }
    return {};
}

void Parar(QProcess& processo)
{
    if (processo.state() == QProcess::NotRunning) return;
    // Closing standard input alone also ends the script; SIGTERM makes it prompt.
    processo.closeWriteChannel();
    processo.terminate();
    if (!processo.waitForFinished(kEsperaFimMs)) {
        processo.kill();
        processo.waitForFinished(kEsperaFimMs);
    }
}

struct Arranque {
    std::unique_ptr<QProcess> processo;
    QString linha;        // the ready line, without its line end
    int codigoSaida = 0;  // when the script ended before it was ready
};

// Starts a support script and waits for its first line on standard output. The script's standard
// error goes to the test's, so its complaints show in the test log.
Arranque IniciarScript(const QString& script, const QStringList& argumentos, QString* erro)
{
    Arranque arranque;
    const QString python = Interpretador();
    if (python.isEmpty()) {
        DefinirErro(erro, QStringLiteral("python3 não encontrado no PATH"));
        return arranque;
    }
    auto processo = std::make_unique<QProcess>();
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo->start(python, QStringList{script} + argumentos);
    if (!processo->waitForStarted(kEsperaArranqueMs)) {
        DefinirErro(erro,
                    QStringLiteral("não foi possível iniciar %1: %2").arg(script, processo->errorString()));
        return arranque;
    }
    QDeadlineTimer prazo(kEsperaArranqueMs);
    while (!processo->canReadLine()) {
        if (processo->state() == QProcess::NotRunning || prazo.hasExpired()) break;
        processo->waitForReadyRead(static_cast<int>(qMax<qint64>(1, prazo.remainingTime())));
    }
    if (!processo->canReadLine()) {
        if (processo->state() == QProcess::NotRunning) {
            arranque.codigoSaida = processo->exitCode();
            DefinirErro(erro, QStringLiteral("%1 terminou antes de ficar pronto (código %2)")
                                  .arg(script)
                                  .arg(arranque.codigoSaida));
        } else {
            DefinirErro(erro,
                        QStringLiteral("%1 não ficou pronto em %2 ms").arg(script).arg(kEsperaArranqueMs));
            Parar(*processo);
        }
        return arranque;
    }
    arranque.linha = QString::fromUtf8(processo->readLine()).trimmed();
    arranque.processo = std::move(processo);
    return arranque;
}

QString Script(const char* nome)
{
    return QStringLiteral(M10_TESTS_DIR "/support/") + QString::fromLatin1(nome);
}

}  // namespace

std::unique_ptr<ServidorTds> ServidorTds::Iniciar(const QString& pasta, const QString& utilizador,
                                                  const QString& password, QString* erro,
                                                  const QString& endereco, const QStringList& avarias)
{
    QStringList argumentos{QStringLiteral("--pasta"),      pasta,
                           QStringLiteral("--utilizador"), utilizador,
                           QStringLiteral("--password"),   password,
                           QStringLiteral("--endereco"),   endereco,
                           QStringLiteral("--porta"),      QStringLiteral("0")};
    const QString registo = qEnvironmentVariable("M10_REGISTO_TDS");
    if (!registo.isEmpty()) argumentos << QStringLiteral("--registo") << registo;
    argumentos << avarias;

    Arranque arranque = IniciarScript(Script("servidor_tds.py"), argumentos, erro);
    if (!arranque.processo) return nullptr;

    bool numero = false;
    const QStringList partes = arranque.linha.split(QLatin1Char(' '));
    const uint porta =
        partes.size() == 2 && partes[0] == QLatin1String("PORTA") ? partes[1].toUInt(&numero) : 0;
    if (!numero || porta == 0 || porta > 65535) {
        DefinirErro(erro, QStringLiteral("resposta inesperada do servidor de teste: %1").arg(arranque.linha));
        Parar(*arranque.processo);
        return nullptr;
    }
    std::unique_ptr<ServidorTds> servidor(new ServidorTds);
    servidor->processo_ = std::move(arranque.processo);
    servidor->endereco_ = endereco;
    servidor->porta_ = static_cast<quint16>(porta);
    return servidor;
}

ServidorTds::~ServidorTds()
{
    if (processo_) Parar(*processo_);
}

QString ServidorTds::nomeServidor() const
{
    return QStringLiteral("%1,%2").arg(endereco_).arg(porta_);
}

std::unique_ptr<RespondedorSsrp> RespondedorSsrp::Iniciar(const QList<Instancia>& instancias, QString* erro,
                                                          const QString& endereco)
{
    QStringList argumentosInstancias;
    for (const Instancia& instancia : instancias)
        argumentosInstancias << QStringLiteral("--instancia")
                             << QStringLiteral("%1:%2").arg(instancia.nome).arg(instancia.porta);

    // A random address may already be taken by another test's responder: draw again.
    const int tentativas = endereco.isEmpty() ? 5 : 1;
    for (int tentativa = 0; tentativa < tentativas; ++tentativa) {
        const QString escolhido = endereco.isEmpty() ? EnderecoLoopbackAleatorio() : endereco;
        Arranque arranque =
            IniciarScript(Script("respondedor_ssrp.py"),
                          QStringList{QStringLiteral("--endereco"), escolhido} + argumentosInstancias, erro);
        if (!arranque.processo) {
            if (arranque.codigoSaida == kEnderecoOcupado) continue;
            return nullptr;
        }
        if (arranque.linha != QLatin1String("PRONTO")) {
            DefinirErro(erro, QStringLiteral("resposta inesperada do respondedor: %1").arg(arranque.linha));
            Parar(*arranque.processo);
            return nullptr;
        }
        std::unique_ptr<RespondedorSsrp> respondedor(new RespondedorSsrp);
        respondedor->processo_ = std::move(arranque.processo);
        respondedor->endereco_ = escolhido;
        return respondedor;
    }
    return nullptr;
}

RespondedorSsrp::~RespondedorSsrp()
{
    if (processo_) Parar(*processo_);
}

QString EnderecoLoopbackAleatorio()
{
    auto* gerador = QRandomGenerator::global();
    // Second octet from 1 keeps clear of 127.0.0.x, where the usual services live.
    return QStringLiteral("127.%1.%2.%3")
        .arg(gerador->bounded(1, 255))
        .arg(gerador->bounded(0, 256))
        .arg(gerador->bounded(1, 255));
}

}  // namespace m10::teste
