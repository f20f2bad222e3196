#include "platform/DestinoDeclaracao.h"

#include "platform/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace m10 {
namespace {

// What a path is when it is neither a folder nor a regular file.
QString objetoEspecial(const QString& caminho)
{
#ifdef Q_OS_UNIX
    struct stat estado {};
    if (::stat(QFile::encodeName(caminho).constData(), &estado) == 0) {
        if (S_ISFIFO(estado.st_mode)) return QStringLiteral("um pipe com nome (FIFO)");
        if (S_ISSOCK(estado.st_mode)) return QStringLiteral("um socket");
        if (S_ISCHR(estado.st_mode) || S_ISBLK(estado.st_mode)) return QStringLiteral("um dispositivo");
    }
#else
    Q_UNUSED(caminho);
#endif
    return QStringLiteral("um objeto especial do sistema");
}

// Renaming over a file does not need write permission on the file itself, so
// a read-only target has to be refused here. The owner's write bit is what a
// read-only attribute clears on Windows, and it still counts when running as
// an administrator, for whom every file is writable.
bool apenasLeitura(const QFileInfo& info)
{
    return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
}

// Every SQLite database file begins with these 16 bytes, whatever its name.
Estado verificaNaoEBaseDados(const QString& caminho, const QString& real)
{
    QFile ficheiro(real);
    limparErroSistema();
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        return falhaGravar(caminho, QStringLiteral("não foi possível ler o ficheiro existente para confirmar "
                                                   "que não é uma base de dados: ") +
                                        razaoErroSistema(ultimoErroSistema()));
    }
    constexpr char Cabecalho[] = "SQLite format 3";  // with its terminating zero, 16 bytes
    if (ficheiro.read(sizeof Cabecalho) == QByteArray(Cabecalho, sizeof Cabecalho)) {
        return falhaGravar(caminho,
                           QStringLiteral("o ficheiro existente é uma base de dados, não uma declaração."));
    }
    return {};
}

}  // namespace

Falha falhaGravar(const QString& caminho, const QString& razao)
{
    return {Origem::Ficheiro, QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2")
                                  .arg(QDir::toNativeSeparators(caminho), razao)};
}

QString ficheiroReal(const QString& caminho)
{
    const QFileInfo info(caminho);
    if (info.exists()) return info.canonicalFilePath();
    const QString pasta = QFileInfo(info.absolutePath()).canonicalFilePath();
    return pasta.isEmpty() ? info.absoluteFilePath() : QDir(pasta).filePath(info.fileName());
}

Estado verificarDestino(const QString& caminho, const QStringList& basesDados)
{
    if (caminho.isEmpty())
        return Falha{Origem::Ficheiro, QStringLiteral("Não foi indicado o ficheiro a gravar.")};

    const QFileInfo indicado(caminho);
    // exists() follows the link: false when it leads nowhere, or round in a loop.
    if (indicado.isSymbolicLink() && !indicado.exists()) {
        return falhaGravar(caminho,
                           QStringLiteral("o caminho indicado é uma ligação simbólica que não leva a "
                                          "nenhum ficheiro (quebrada ou em ciclo)."));
    }
    const QFileInfo info(ficheiroReal(caminho));
    if (!info.absoluteDir().exists()) {
        return falhaGravar(caminho, QStringLiteral("a pasta \"%1\" não existe.")
                                        .arg(QDir::toNativeSeparators(indicado.absolutePath())));
    }
    if (!info.exists()) return {};
    if (info.isDir()) return falhaGravar(caminho, QStringLiteral("o caminho indicado é uma pasta."));
    if (!info.isFile()) {
        return falhaGravar(caminho, QStringLiteral("o caminho indicado é %1, não um ficheiro de declaração.")
                                        .arg(objetoEspecial(info.filePath())));
    }
    for (const QString& base : basesDados) {
        if (QFileInfo(base) == info) {
            return falhaGravar(caminho, QStringLiteral("o ficheiro é a base de dados %1 do servidor, não uma "
                                                       "declaração.")
                                            .arg(QFileInfo(base).completeBaseName()));
        }
    }
    if (Estado naoEBase = verificaNaoEBaseDados(caminho, info.filePath()); !naoEBase) return naoEBase;
    if (apenasLeitura(info)) {
        return falhaGravar(caminho, QStringLiteral("o ficheiro existente é só de leitura."));
    }
    return {};
}

}  // namespace m10
