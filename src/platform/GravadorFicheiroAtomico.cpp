#include "platform/GravadorFicheiroAtomico.h"

#include "platform/ErroSistema.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

namespace m10 {
namespace {

Falha falhaGravar(const QString& caminho, const QString& razao)
{
    return {0, QStringLiteral("Não foi possível gravar o ficheiro \"%1\": %2")
                   .arg(QDir::toNativeSeparators(caminho), razao)};
}

// Why saving failed: from the system's code when it gave one, otherwise from
// what Qt says went wrong (its own text is English).
QString razaoGravacao(QFileDevice::FileError erro, int codigo)
{
    if (codigo != 0) return RazaoErroSistema(codigo);
    switch (erro) {
        case QFileDevice::OpenError:
            return QStringLiteral("não foi possível criar o ficheiro temporário na pasta.");
        case QFileDevice::RenameError:
            return QStringLiteral("não foi possível pôr o ficheiro novo no lugar do antigo.");
        case QFileDevice::PermissionsError:
            return QStringLiteral("não tem permissão para escrever nessa pasta ou nesse ficheiro.");
        default:
            return QStringLiteral("a escrita no disco falhou e o sistema não indicou o motivo.");
    }
}

// Renaming over a file does not need write permission on the file itself, so
// a read-only target has to be refused here. The owner's write bit is what a
// read-only attribute clears on Windows, and it still counts when running as
// an administrator, for whom every file is writable.
bool apenasLeitura(const QFileInfo& info)
{
    return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
}

}  // namespace

Estado GravadorFicheiroAtomico::Gravar(const QString& caminho, const QByteArray& conteudo)
{
    if (caminho.isEmpty()) return Falha{0, QStringLiteral("Não foi indicado o ficheiro a gravar.")};

    const QFileInfo info(caminho);
    if (!info.absoluteDir().exists()) {
        return falhaGravar(
            caminho,
            QStringLiteral("a pasta \"%1\" não existe.").arg(QDir::toNativeSeparators(info.absolutePath())));
    }
    if (info.exists()) {
        if (info.isDir()) return falhaGravar(caminho, QStringLiteral("o caminho indicado é uma pasta."));
        if (apenasLeitura(info)) {
            return falhaGravar(caminho, QStringLiteral("o ficheiro existente é só de leitura."));
        }
    }

    // Never fall back to writing in place: a failure must leave the old file whole.
    QSaveFile ficheiro(caminho);
    ficheiro.setDirectWriteFallback(false);
    LimparErroSistema();
    // Unbuffered: a short write (a full disk) shows at write(), with the
    // system's code; buffered, QSaveFile would commit a truncated file.
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return falhaGravar(caminho, razaoGravacao(ficheiro.error(), UltimoErroSistema()));
    }
    LimparErroSistema();
    if (ficheiro.write(conteudo) != conteudo.size()) {
        const int codigo = UltimoErroSistema();
        ficheiro.cancelWriting();
        return falhaGravar(caminho, razaoGravacao(QFileDevice::WriteError, codigo));
    }
    LimparErroSistema();
    if (!ficheiro.commit()) return falhaGravar(caminho, razaoGravacao(ficheiro.error(), UltimoErroSistema()));
    return {};
}

}  // namespace m10
