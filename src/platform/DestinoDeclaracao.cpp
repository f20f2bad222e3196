#include "platform/DestinoDeclaracao.h"

#include "platform/DescricaoConteudo.h"
#include "platform/ErroSistema.h"
#include "platform/NaturezaCaminho.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace m10 {
namespace {

// Renaming over a file does not need write permission on the file itself, so
// a read-only target has to be refused here. The owner's write bit is what a
// read-only attribute clears on Windows, and it still counts when running as
// an administrator, for whom every file is writable.
bool apenasLeitura(const QFileInfo& info)
{
    return !info.isWritable() || !info.permissions().testFlag(QFileDevice::WriteOwner);
}

// The file's first bytes say what it is: only one of `tipo`'s kind (or an
// empty file, where that kind allows it) is replaced.
Estado verificaConteudo(const QString& caminho, const QString& real, const TipoFicheiroGravado& tipo)
{
    QFile ficheiro(real);
    limparErroSistema();
    if (!ficheiro.open(QIODevice::ReadOnly)) {
        return falhaGravar(caminho, QStringLiteral("não foi possível ler o ficheiro existente para confirmar "
                                                   "que é %1: %2")
                                        .arg(tipo.nome, razaoErroSistema(ultimoErroSistema())));
    }
    const QByteArray inicio = ficheiro.read(BytesDescricaoConteudo);
    if (inicio.isEmpty() ? tipo.vazioSubstituivel : tipo.reconhece(inicio)) return {};
    return falhaGravar(
        caminho,
        QStringLiteral("o ficheiro existente é %1, não %2.").arg(descreverConteudo(inicio), tipo.nome));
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

Estado verificarDestino(const QString& caminho, const TipoFicheiroGravado& tipo,
                        const QStringList& basesDados)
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
        return falhaGravar(caminho, QStringLiteral("o caminho indicado é %1, não %2.")
                                        .arg(naturezaCaminho(info.filePath()).descricao, tipo.ficheiro));
    }
    for (const QString& base : basesDados) {
        if (QFileInfo(base) == info) {
            return falhaGravar(caminho, QStringLiteral("o ficheiro é a base de dados %1 do servidor, não %2.")
                                            .arg(QFileInfo(base).completeBaseName(), tipo.nome));
        }
    }
    if (Estado conteudo = verificaConteudo(caminho, info.filePath(), tipo); !conteudo) return conteudo;
    if (apenasLeitura(info)) {
        return falhaGravar(caminho, QStringLiteral("o ficheiro existente é só de leitura."));
    }
    return {};
}

}  // namespace m10
