#include "platform/GravadorFicheiroAtomico.h"

#include "platform/ProtecaoFicheiro.h"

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
    if (!ficheiro.open(QIODevice::WriteOnly)) return falhaGravar(caminho, ficheiro.errorString());
    // Who may use the old file may use the new one.
    if (const Estado protecao = ProtecaoFicheiro::Ler(caminho).AplicarA(ficheiro); !protecao) {
        ficheiro.cancelWriting();
        return falhaGravar(caminho, protecao.falha().descricao);
    }
    if (ficheiro.write(conteudo) != conteudo.size()) {
        const QString razao = ficheiro.errorString();
        ficheiro.cancelWriting();
        return falhaGravar(caminho, razao);
    }
    if (!ficheiro.commit()) return falhaGravar(caminho, ficheiro.errorString());
    return {};
}

}  // namespace m10
