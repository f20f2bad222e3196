#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTcpSocket>

#include <memory>

namespace m10::teste {

// How long a support script may take to say it is ready, unless its caller says otherwise.
inline constexpr int EsperaArranqueScriptMs = 20000;

// A support script of tests/support that runs for as long as this object
// lives: a child process of the test, or, where the test cannot start the
// interpreter itself (M10_LANCADOR=ADDRESS:PORT, as under Wine and
// ThreadSanitizer), a script that support/lancador.py runs on the host while
// the connection to it lasts.
class ScriptApoio {
public:
    ~ScriptApoio();
    // Ends the script (standard input closed, SIGTERM) and waits for it.
    void parar();

    std::unique_ptr<QProcess> processo;
    std::unique_ptr<QTcpSocket> ligacao;
};

struct ArranqueScript {
    std::unique_ptr<ScriptApoio> script;  // null when it did not become ready
    QString linha;                        // the ready line, without its line end
    int codigoSaida = 0;                  // when the script ended before it was ready
};

// Starts the support script `nome` with `argumentos` and waits, up to
// `esperaMs`, for its first line on standard output. The script's standard
// error goes to the test's, so its complaints show in the test log.
ArranqueScript iniciarScript(const char* nome, const QStringList& argumentos, QString* erro,
                             int esperaMs = EsperaArranqueScriptMs);

// A path as the script's interpreter reads it: through the launcher under
// Wine, that is the host's path.
QString caminhoParaScript(const QString& caminho);

// Sets `*erro` when there is one to set.
void definirErro(QString* erro, const QString& texto);

}  // namespace m10::teste
