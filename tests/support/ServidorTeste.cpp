#include "ServidorTeste.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QTcpSocket>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace m10::teste {

namespace {

constexpr int kEsperaArranqueMs = 20000;
constexpr int kEsperaFimMs = 5000;
// The responder's exit code when its address is taken: another test drew the same one.
constexpr int kEnderecoOcupado = 3;

void definirErro(QString* erro, const QString& texto)
{
    if (erro) *erro = texto;
}

QString interpretador()
{
    for (const char* nome : {"python3", "python"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty()) return caminho;
    }
    return {};
}

}  // namespace

// A support script that runs for as long as this object lives: a child
// process of the test, or, where the test cannot start the interpreter
// itself (M10_LANCADOR=ADDRESS:PORT, as under Wine), a script that
// support/lancador.py runs on the host while the connection to it lasts.
class ScriptApoio {
public:
    ~ScriptApoio() { parar(); }

    void parar()
    {
        if (processo && processo->state() != QProcess::NotRunning) {
            // Closing standard input alone also ends the script; SIGTERM makes it prompt.
            processo->closeWriteChannel();
            processo->terminate();
            if (!processo->waitForFinished(kEsperaFimMs)) {
                processo->kill();
                processo->waitForFinished(kEsperaFimMs);
            }
        }
        if (ligacao && ligacao->state() != QAbstractSocket::UnconnectedState) {
            // The launcher ends the script when the connection closes; its "FIM" says it has.
            ligacao->disconnectFromHost();
            QDeadlineTimer prazo(kEsperaFimMs);
            while (ligacao->state() != QAbstractSocket::UnconnectedState && !prazo.hasExpired())
                ligacao->waitForDisconnected(static_cast<int>(qMax<qint64>(1, prazo.remainingTime())));
            ligacao->abort();
        }
    }

    std::unique_ptr<QProcess> processo;
    std::unique_ptr<QTcpSocket> ligacao;
};

namespace {

struct Arranque {
    std::unique_ptr<ScriptApoio> script;
    QString linha;        // the ready line, without its line end
    int codigoSaida = 0;  // when the script ended before it was ready
};

#ifdef Q_OS_WIN
// Wine's kernel32 gives the host's path of a Windows one; Windows has no such function.
using CaminhoUnix = char*(__cdecl*)(LPCWSTR);

CaminhoUnix conversorWine()
{
    return reinterpret_cast<CaminhoUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}
#endif

// A path as the script's interpreter reads it: through the launcher under
// Wine, that is the host's path.
QString caminhoParaScript(const QString& caminho)
{
#ifdef Q_OS_WIN
    const CaminhoUnix converter = conversorWine();
    if (converter && !qEnvironmentVariableIsEmpty("M10_LANCADOR")) {
        const QString nativo = QDir::toNativeSeparators(QDir::current().absoluteFilePath(caminho));
        char* unix = converter(reinterpret_cast<LPCWSTR>(nativo.utf16()));
        if (unix) {
            const QString convertido = QString::fromUtf8(unix);
            HeapFree(GetProcessHeap(), 0, unix);
            return convertido;
        }
    }
    return QDir::toNativeSeparators(caminho);
#else
    return caminho;
#endif
}

QString caminhoScript(const char* nome)
{
    return QStringLiteral(M10_TESTS_DIR "/support/") + QString::fromLatin1(nome);
}

// Waits for the first line of `dispositivo`, until `prazo`; false when none came.
bool esperarLinha(QIODevice& dispositivo, const QDeadlineTimer& prazo, const std::function<bool()>& ativo)
{
    while (!dispositivo.canReadLine()) {
        if (!ativo() || prazo.hasExpired()) break;
        dispositivo.waitForReadyRead(static_cast<int>(qMax<qint64>(1, prazo.remainingTime())));
    }
    return dispositivo.canReadLine();
}

// The script through the launcher: it answers with the script's output lines,
// then "FIM <exit status>" when the script ends.
Arranque iniciarPeloLancador(const QString& lancador, const char* nome, const QStringList& argumentos,
                             QString* erro)
{
    Arranque arranque;
    const qsizetype doisPontos = lancador.lastIndexOf(u':');
    auto script = std::make_unique<ScriptApoio>();
    script->ligacao = std::make_unique<QTcpSocket>();
    QTcpSocket& ligacao = *script->ligacao;
    ligacao.connectToHost(QHostAddress(lancador.left(doisPontos)), lancador.mid(doisPontos + 1).toUShort());
    if (!ligacao.waitForConnected(kEsperaArranqueMs)) {
        definirErro(erro, QStringLiteral("o lançador de scripts em %1 não respondeu: %2")
                              .arg(lancador, ligacao.errorString()));
        return arranque;
    }
    QJsonArray pedido{QString::fromLatin1(nome)};
    for (const QString& argumento : argumentos) pedido.append(argumento);
    ligacao.write(QJsonDocument(pedido).toJson(QJsonDocument::Compact) + '\n');
    const QDeadlineTimer prazo(kEsperaArranqueMs);
    if (!esperarLinha(ligacao, prazo, [&] { return ligacao.state() == QAbstractSocket::ConnectedState; })) {
        definirErro(
            erro,
            QStringLiteral("%1 não ficou pronto em %2 ms (pelo lançador)").arg(nome).arg(kEsperaArranqueMs));
        return arranque;
    }
    const QString linha = QString::fromUtf8(ligacao.readLine()).trimmed();
    if (linha.startsWith(QStringLiteral("FIM "))) {
        arranque.codigoSaida = linha.mid(4).toInt();
        definirErro(erro, QStringLiteral("%1 terminou antes de ficar pronto (código %2)")
                              .arg(nome)
                              .arg(arranque.codigoSaida));
        return arranque;
    }
    arranque.linha = linha;
    arranque.script = std::move(script);
    return arranque;
}

// Starts a support script and waits for its first line on standard output. The script's standard
// error goes to the test's, so its complaints show in the test log.
Arranque iniciarScript(const char* nome, QStringList argumentos, QString* erro)
{
    const QString lancador = qEnvironmentVariable("M10_LANCADOR");
    if (!lancador.isEmpty()) return iniciarPeloLancador(lancador, nome, argumentos, erro);

    const QString script = caminhoScript(nome);
    Arranque arranque;
    const QString python = interpretador();
    if (python.isEmpty()) {
        definirErro(erro, QStringLiteral("python3 não encontrado no PATH"));
        return arranque;
    }
    auto processo = std::make_unique<QProcess>();
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo->start(python, QStringList{script} + argumentos);
    if (!processo->waitForStarted(kEsperaArranqueMs)) {
        definirErro(erro,
                    QStringLiteral("não foi possível iniciar %1: %2").arg(script, processo->errorString()));
        return arranque;
    }
    QProcess& p = *processo;
    auto apoio = std::make_unique<ScriptApoio>();
    apoio->processo = std::move(processo);
    if (!esperarLinha(p, QDeadlineTimer(kEsperaArranqueMs),
                      [&] { return p.state() != QProcess::NotRunning; })) {
        if (p.state() == QProcess::NotRunning) {
            arranque.codigoSaida = p.exitCode();
            definirErro(erro, QStringLiteral("%1 terminou antes de ficar pronto (código %2)")
                                  .arg(script)
                                  .arg(arranque.codigoSaida));
        } else {
            definirErro(erro,
                        QStringLiteral("%1 não ficou pronto em %2 ms").arg(script).arg(kEsperaArranqueMs));
        }
        return arranque;
    }
    arranque.linha = QString::fromUtf8(p.readLine()).trimmed();
    arranque.script = std::move(apoio);
    return arranque;
}

}  // namespace

std::unique_ptr<ServidorTds> ServidorTds::iniciar(const QString& pasta, const QString& utilizador,
                                                  const QString& password, QString* erro,
                                                  const QString& endereco, const QStringList& opcoes,
                                                  const QString& registo)
{
    QStringList argumentos{QStringLiteral("--pasta"),      caminhoParaScript(pasta),
                           QStringLiteral("--utilizador"), utilizador,
                           QStringLiteral("--password"),   password,
                           QStringLiteral("--endereco"),   endereco,
                           QStringLiteral("--porta"),      QStringLiteral("0")};
    const QString ficheiroRegisto = registo.isEmpty() ? qEnvironmentVariable("M10_REGISTO_TDS") : registo;
    if (!ficheiroRegisto.isEmpty())
        argumentos << QStringLiteral("--registo") << caminhoParaScript(ficheiroRegisto);
    argumentos << opcoes;

    Arranque arranque = iniciarScript("servidor_tds.py", argumentos, erro);
    if (!arranque.script) return nullptr;

    bool numero = false;
    const QStringList partes = arranque.linha.split(QLatin1Char(' '));
    const uint porta =
        partes.size() == 2 && partes[0] == QLatin1String("PORTA") ? partes[1].toUInt(&numero) : 0;
    if (!numero || porta == 0 || porta > 65535) {
        definirErro(erro, QStringLiteral("resposta inesperada do servidor de teste: %1").arg(arranque.linha));
        return nullptr;
    }
    std::unique_ptr<ServidorTds> servidor(new ServidorTds);
    servidor->script_ = std::move(arranque.script);
    servidor->endereco_ = endereco;
    servidor->porta_ = static_cast<quint16>(porta);
    return servidor;
}

ServidorTds::~ServidorTds() = default;

QString ServidorTds::nomeServidor() const
{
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
        Arranque arranque =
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
