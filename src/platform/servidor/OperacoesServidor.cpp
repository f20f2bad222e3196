/*
 * Lists a server's databases, tells its system databases apart and checks its login, along two
 * paths. For the embedded engine it uses the .db files of its folder. For SQL Server it connects
 * to master through LigadorServidor and closes the connection after each use.
 */
#include "platform/servidor/OperacoesServidor.h"

#include "platform/motores/LigadorServidor.h"
#include "platform/motores/ServidorEmbutido.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {

namespace {

Estado verificarPastaEmbutida(const QString& servidor)
{
    const QString pasta = pastaEmbutida(servidor);
    // An empty folder name fails the same way as one that is missing or not a directory.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return Falha{Origem::BaseDados,
                     QStringLiteral("A pasta das bases de dados \"%1\" não existe.")
                         .arg(QDir::toNativeSeparators(pasta)),
                     2};
    return {};
}

// Each FOLDER/NAME.db is the database NAME.
QFileInfoList ficheirosEmbutidos(const QString& servidor)
{
    return ficheirosBasesEmbutidas(pastaEmbutida(servidor));
}

// The server itself (its master database), through the configured login: a
// failure speaks of the server, not of a database the user never chose.
Resultado<std::unique_ptr<FonteDados>> ligarServidor(const DefinicoesLigacao& definicoes,
                                                     const EsperaBd& espera)
{
    return LigadorServidor(definicoes, espera).LIgarBd(QString());
}

}  // namespace

Resultado<QStringList> listarBasesDados(const DefinicoesLigacao& definicoes, const EsperaBd& espera)
{
    if (servidorEmbutido(definicoes.servidor)) {
        // A missing folder is a failure, not an empty list.
        if (auto pasta = verificarPastaEmbutida(definicoes.servidor); !pasta) return pasta.falha();
        QStringList nomes;
        for (const QFileInfo& ficheiro : ficheirosEmbutidos(definicoes.servidor)) {
            // completeBaseName drops only the last suffix: "a.b.db" lists as "a.b".
            nomes.append(ficheiro.completeBaseName());
        }
        return nomes;
    }

    auto ligacao = ligarServidor(definicoes, espera);
    if (!ligacao) return ligacao.falha();
    // sysdatabases exists on every version; dbid gives the server's own order.
    auto registos =
        (*ligacao)->Consultar(QStringLiteral("SELECT name FROM master.dbo.sysdatabases ORDER BY dbid"));
    (*ligacao)->Fechar();
    // The connection is already closed here, so a failed query leaves nothing open.
    if (!registos) return registos.falha();
    QStringList nomes;
    for (; !registos->fim(); registos->seguinte()) {
        const Resultado<ValorBd> nome = registos->valor(u"name");
        // One unreadable name fails the whole listing rather than giving a partial one.
        if (!nome) return nome.falha();
        nomes.append(nome->emTexto());
    }
    return nomes;
}

bool baseDoSistema(const DefinicoesLigacao& definicoes, const QString& nome)
{
    // The server lists them in these very letters, whatever its collation.
    static const QStringList sistema = {QStringLiteral("master"), QStringLiteral("tempdb"),
                                        QStringLiteral("model"), QStringLiteral("msdb")};
    // The comparison is case-sensitive, so "Master" would not count; the embedded engine's
    // databases are never system ones.
    return !servidorEmbutido(definicoes.servidor) && sistema.contains(nome);
}

QStringList ficheirosBasesDados(const DefinicoesLigacao& definicoes)
{
    QStringList caminhos;
    // A SQL Server gives an empty list.
    if (!servidorEmbutido(definicoes.servidor)) return caminhos;
    for (const QFileInfo& ficheiro : ficheirosEmbutidos(definicoes.servidor)) {
        caminhos.append(ficheiro.absoluteFilePath());
    }
    return caminhos;
}

Estado verificarLogin(const DefinicoesLigacao& definicoes, const EsperaBd& espera)
{
    // For the embedded engine there is no login: the folder's existence is the whole check.
    if (servidorEmbutido(definicoes.servidor)) return verificarPastaEmbutida(definicoes.servidor);
    auto ligacao = ligarServidor(definicoes, espera);
    if (!ligacao) return ligacao.falha();
    (*ligacao)->Fechar();
    return {};
}

}  // namespace m10
