/*
 * Starts the Python support scripts and keeps each alive inside a ScriptApoio: a child process, or
 * a TCP connection to a launcher when M10_LANCADOR is set. iniciarScript picks the route, then
 * waits through esperarLinha for the script's first output line, which becomes
 * ArranqueScript::linha. On every failure the ScriptApoio is dropped, so its destructor stops
 * whatever had started. parar ends a process by closing stdin, then SIGTERM, then a kill, and a
 * launcher connection by disconnecting.
 */
#include "support/ScriptApoio.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpSocket>

#include <functional>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace m10::teste {

void definirErro(QString* erro, const QString& texto)
{
    // A null erro lets a caller ignore the reason.
    if (erro) *erro = texto;
}

namespace {

constexpr int kEsperaFimMs = 5000;
QString interpretador()
{
    // python3 is preferred; an empty result means neither name is on the PATH.
    for (const char* nome : {"python3", "python"}) {
        const QString caminho = QStandardPaths::findExecutable(QString::fromLatin1(nome));
        if (!caminho.isEmpty()) return caminho;
    }
    return {};
}

}  // namespace

ScriptApoio::~ScriptApoio()
{
    parar();
}

void ScriptApoio::parar()
{
    if (processo && processo->state() != QProcess::NotRunning) {
        // Closing standard input alone also ends the script; SIGTERM makes it prompt.
        processo->closeWriteChannel();
        // Each wait allows 5 s. A script that ignores SIGTERM is killed after that and waited for
        // once more.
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

namespace {

#ifdef Q_OS_WIN
// Wine's kernel32 gives the host's path of a Windows one; Windows has no such function.
using CaminhoUnix = char*(__cdecl*)(LPCWSTR);

CaminhoUnix conversorWine()
{
    // Null on Windows itself, whose kernel32 has no such export.
    return reinterpret_cast<CaminhoUnix>(reinterpret_cast<void*>(
        GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
}
#endif

}  // namespace

// A path as the script's interpreter reads it: through the launcher under
// Wine, that is the host's path.
QString caminhoParaScript(const QString& caminho)
{
#ifdef Q_OS_WIN
    const CaminhoUnix converter = conversorWine();
    // Converts only under Wine and only when a launcher runs the script on the host. The path is
    // first made absolute against the current folder.
    if (converter && !qEnvironmentVariableIsEmpty("M10_LANCADOR")) {
        const QString nativo = QDir::toNativeSeparators(QDir::current().absoluteFilePath(caminho));
        char* unix = converter(reinterpret_cast<LPCWSTR>(nativo.utf16()));
        if (unix) {
            const QString convertido = QString::fromUtf8(unix);
            // The converted buffer is freed from the process heap once copied.
            HeapFree(GetProcessHeap(), 0, unix);
            return convertido;
        }
    }
    // Elsewhere on Windows, only the separators change.
    return QDir::toNativeSeparators(caminho);
#else
    return caminho;
#endif
}

namespace {

QString caminhoScript(const char* nome)
{
    return QStringLiteral(M10_TESTS_DIR "/support/") + QString::fromLatin1(nome);
}

// Waits for the first line of `dispositivo`, until `prazo`; false when none came.
bool esperarLinha(QIODevice& dispositivo, const QDeadlineTimer& prazo, const std::function<bool()>& ativo)
{
    while (!dispositivo.canReadLine()) {
        // Also stops once the source is no longer live, e.g. the process has exited. The final
        // canReadLine still accepts a line that arrived at the last moment.
        if (!ativo() || prazo.hasExpired()) break;
        dispositivo.waitForReadyRead(static_cast<int>(qMax<qint64>(1, prazo.remainingTime())));
    }
    return dispositivo.canReadLine();
}

// The script through the launcher: it answers with the script's output lines,
// then "FIM <exit status>" when the script ends.
ArranqueScript iniciarPeloLancador(const QString& lancador, const char* nome, const QStringList& argumentos,
                                   QString* erro, int esperaMs)
{
    ArranqueScript arranque;
    const qsizetype doisPontos = lancador.lastIndexOf(u':');
    auto script = std::make_unique<ScriptApoio>();
    script->ligacao = std::make_unique<QTcpSocket>();
    QTcpSocket& ligacao = *script->ligacao;
    ligacao.connectToHost(QHostAddress(lancador.left(doisPontos)), lancador.mid(doisPontos + 1).toUShort());
    if (!ligacao.waitForConnected(EsperaArranqueScriptMs)) {
        definirErro(erro, QStringLiteral("o lançador de scripts em %1 não respondeu: %2")
                              .arg(lancador, ligacao.errorString()));
        return arranque;
    }
    QJsonArray pedido{QString::fromLatin1(nome)};
    for (const QString& argumento : argumentos) pedido.append(argumento);
    // The request is one compact JSON array line, e.g. ["motor_tsql.py","--sem-cifra"].
    ligacao.write(QJsonDocument(pedido).toJson(QJsonDocument::Compact) + '\n');
    // The wait for readiness starts only once the connection is made.
    const QDeadlineTimer prazo(esperaMs);
    if (!esperarLinha(ligacao, prazo, [&] { return ligacao.state() == QAbstractSocket::ConnectedState; })) {
        definirErro(erro,
                    QStringLiteral("%1 não ficou pronto em %2 ms (pelo lançador)").arg(nome).arg(esperaMs));
        return arranque;
    }
    const QString linha = QString::fromUtf8(ligacao.readLine()).trimmed();
    // A first line of "FIM 3" means the script ended before it was ready, with exit code 3.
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

}  // namespace

ArranqueScript iniciarScript(const char* nome, const QStringList& argumentos, QString* erro, int esperaMs)
{
    const QString lancador = qEnvironmentVariable("M10_LANCADOR");
    // A set launcher takes precedence over starting the interpreter here.
    if (!lancador.isEmpty()) return iniciarPeloLancador(lancador, nome, argumentos, erro, esperaMs);

    const QString script = caminhoScript(nome);
    ArranqueScript arranque;
    const QString python = interpretador();
    if (python.isEmpty()) {
        definirErro(erro, QStringLiteral("python3 não encontrado no PATH"));
        return arranque;
    }
    auto processo = std::make_unique<QProcess>();
    // Only standard output stays readable; standard error passes through to the test's own.
    processo->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    processo->start(python, QStringList{script} + argumentos);
    if (!processo->waitForStarted(EsperaArranqueScriptMs)) {
        definirErro(erro,
                    QStringLiteral("não foi possível iniciar %1: %2").arg(script, processo->errorString()));
        return arranque;
    }
    QProcess& p = *processo;
    auto apoio = std::make_unique<ScriptApoio>();
    apoio->processo = std::move(processo);
    // From here on, a failure destroys apoio, whose parar stops the process.
    if (!esperarLinha(p, QDeadlineTimer(esperaMs), [&] { return p.state() != QProcess::NotRunning; })) {
        // A process that has ended reports its exit code, so a caller can tell a script that quit
        // apart from a timeout.
        if (p.state() == QProcess::NotRunning) {
            arranque.codigoSaida = p.exitCode();
            definirErro(erro, QStringLiteral("%1 terminou antes de ficar pronto (código %2)")
                                  .arg(script)
                                  .arg(arranque.codigoSaida));
        } else {
            definirErro(erro, QStringLiteral("%1 não ficou pronto em %2 ms").arg(script).arg(esperaMs));
        }
        return arranque;
    }
    arranque.linha = QString::fromUtf8(p.readLine()).trimmed();
    arranque.script = std::move(apoio);
    return arranque;
}

}  // namespace m10::teste
