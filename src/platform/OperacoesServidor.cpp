/*
 * Answers three questions about a server: which databases it has, which files hold them, and
 * whether its login works. A server named for the embedded engine is answered from its folder on
 * disk, where each regular *.db file is one database, listed in name order. Any other server is
 * reached through a connection to its "master" database, and that connection is closed once the
 * single query or check is done.
 */
#include "platform/OperacoesServidor.h"

#include "platform/Ligacao.h"
#include "platform/LigadorServidor.h"

#include <QDir>
#include <QFileInfo>

namespace m10 {

namespace {

Estado VerificarPastaEmbutida(const QString& servidor)
{
    const QString pasta = PastaEmbutida(servidor);
    // An empty folder part, as in a bare "sqlite:", fails just like a folder that is missing; the
    // failure carries code 2.
    if (pasta.isEmpty() || !QFileInfo(pasta).isDir())
        return Falha{Origem::BaseDados, QStringLiteral("A pasta das bases de dados \"%1\" não existe.")
                            .arg(QDir::toNativeSeparators(pasta)), 2};
    return {};
}

// Each FOLDER/NAME.db is the database NAME.
QFileInfoList FicheirosEmbutidos(const QString& servidor)
{
    // QDir::Files leaves out directories, so a folder named "x.db" is not taken for a database. A
    // missing folder gives an empty list.
    return QDir(PastaEmbutida(servidor)).entryInfoList({QStringLiteral("*.db")}, QDir::Files, QDir::Name);
}

// The server's "master" database, through the configured login.
Resultado<std::unique_ptr<FonteDados>> LigarMaster(const DefinicoesLigacao& definicoes, const EsperaBd& espera)
{
    return LigadorServidor(definicoes, espera).LIgarBd(QStringLiteral("master"));
}

}  // namespace

Resultado<QStringList> ListarBasesDados(const DefinicoesLigacao& definicoes, const EsperaBd& espera)
{
    if (ServidorEmbutido(definicoes.servidor)) {
        if (auto pasta = VerificarPastaEmbutida(definicoes.servidor); !pasta) return pasta.falha();
        QStringList nomes;
        for (const QFileInfo& ficheiro : FicheirosEmbutidos(definicoes.servidor)) {
            // completeBaseName drops only the last suffix: "contas.2023.db" gives "contas.2023".
            nomes.append(ficheiro.completeBaseName());
        }
        return nomes;
    }

    auto ligacao = LigarMaster(definicoes, espera);
    if (!ligacao) return ligacao.falha();
    // sysdatabases exists on every version; dbid gives the server's own order.
    auto registos =
        (*ligacao)->Consultar(QStringLiteral("SELECT name FROM master.dbo.sysdatabases ORDER BY dbid"));
    (*ligacao)->Fechar();
    // The connection is already closed at this point, so a failed query does not leave it open.
    if (!registos) return registos.falha();
    QStringList nomes;
    for (; !registos->Fim(); registos->Seguinte()) {
        const Resultado<ValorBd> nome = registos->Valor(u"name");
        // A single unreadable name fails the whole list instead of being skipped.
        if (!nome) return nome.falha();
        nomes.append(nome->emTexto());
    }
    return nomes;
}

QStringList FicheirosBasesDados(const DefinicoesLigacao& definicoes)
{
    QStringList caminhos;
    // A SQL Server keeps its own files, so the list stays empty.
    if (!ServidorEmbutido(definicoes.servidor)) return caminhos;
    for (const QFileInfo& ficheiro : FicheirosEmbutidos(definicoes.servidor)) {
        caminhos.append(ficheiro.absoluteFilePath());
    }
    return caminhos;
}

Estado VerificarLogin(const DefinicoesLigacao& definicoes, const EsperaBd& espera)
{
    // The embedded engine has no login, so the only check is that its folder exists.
    if (ServidorEmbutido(definicoes.servidor)) return VerificarPastaEmbutida(definicoes.servidor);
    auto ligacao = LigarMaster(definicoes, espera);
    if (!ligacao) return ligacao.falha();
    (*ligacao)->Fechar();
    return {};
}

}  // namespace m10
