#include "platform/ficheiros/DestinoGravacao.h"

#include "platform/ficheiros/DescricaoConteudo.h"
#include "platform/ficheiros/DispositivoReservado.h"
#include "platform/ficheiros/NaturezaCaminho.h"
#include "platform/ficheiros/SondaFicheiro.h"
#include "platform/sistema/ErroSistema.h"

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
QString razaoConteudo(const QString& real, const TipoFicheiroGravado& tipo)
{
    const Resultado<QByteArray> lido = lerInicio(real, BytesDescricaoConteudo);
    if (!lido) {
        return QStringLiteral("não foi possível ler o ficheiro existente para confirmar que é %1: %2")
            .arg(tipo.nome, lido.falha().descricao);
    }
    const QByteArray& inicio = *lido;
    if (inicio.isEmpty() ? tipo.vazioSubstituivel : tipo.reconhece(inicio)) return {};
    return QStringLiteral("o ficheiro existente é %1, não %2.").arg(descreverConteudo(inicio), tipo.nome);
}

const QString FicheiroAbertoNoutroPrograma = QStringLiteral(
    "o ficheiro está aberto noutro programa, que não deixa substituí-lo. Feche-o e tente de novo.");

// Why a file of kind `tipo` may not go to `caminho`; empty when it may.
QString razaoDestino(const QString& caminho, const TipoFicheiroGravado& tipo, const QStringList& basesDados)
{
#ifdef Q_OS_WIN
    // Not a file at all: Windows opens the device of that name, in any
    // folder. Elsewhere such a name is an ordinary file, and is written.
    const QString nome = QFileInfo(caminho).fileName();
    if (const QString dispositivo = dispositivoReservado(nome); !dispositivo.isEmpty()) {
        return QStringLiteral("o Windows reserva o nome \"%1\" para o dispositivo %2. Escolha outro nome.")
            .arg(nome, dispositivo);
    }
#endif
    const QFileInfo indicado(caminho);
    // exists() follows the link: false when it leads nowhere, or round in a loop.
    if (indicado.isSymbolicLink() && !indicado.exists()) {
        return QStringLiteral(
            "o caminho indicado é uma ligação simbólica que não leva a nenhum ficheiro "
            "(quebrada ou em ciclo).");
    }
    const QFileInfo info(ficheiroReal(caminho));
    if (!info.absoluteDir().exists()) {
        return QStringLiteral("a pasta \"%1\" não existe.")
            .arg(QDir::toNativeSeparators(indicado.absolutePath()));
    }
    if (info.exists()) {
        if (info.isDir()) return QStringLiteral("o caminho indicado é uma pasta.");
        if (!info.isFile()) {
            return QStringLiteral("o caminho indicado é %1, não %2.")
                .arg(naturezaCaminho(info.filePath()).descricao, tipo.ficheiro);
        }
        for (const QString& base : basesDados) {
            if (QFileInfo(base) == info) {
                return QStringLiteral("o ficheiro é a base de dados %1 do servidor, não %2.")
                    .arg(QFileInfo(base).completeBaseName(), tipo.nome);
            }
        }
        if (abertoNoutroPrograma(info.filePath())) return FicheiroAbertoNoutroPrograma;
        if (QString razao = razaoConteudo(info.filePath(), tipo); !razao.isEmpty()) return razao;
        if (apenasLeitura(info)) return QStringLiteral("o ficheiro existente é só de leitura.");
    }
    return razaoPastaSemEscrita(info.absolutePath());
}

}  // namespace

// A new file goes to a temporary file in the same folder first: the folder
// must take one. Tried rather than judged from permissions, which on Windows
// and on network shares do not say it. A folder without its owner's write
// bit counts as read-only as a file does, also for an administrator.
QString razaoPastaSemEscrita(const QString& pasta)
{
#ifndef Q_OS_WIN
    if (!QFileInfo(pasta).permissions().testFlag(QFileDevice::WriteOwner))
        return QStringLiteral("a pasta \"%1\" é só de leitura.").arg(QDir::toNativeSeparators(pasta));
#endif
    const int codigo = sondarPasta(pasta);
    if (codigo == 0) return {};
    return QStringLiteral("não é possível escrever na pasta \"%1\": %2")
        .arg(QDir::toNativeSeparators(pasta), razaoErroSistema(codigo));
}

Falha falhaGravar(const QString& caminho, const QString& razao, const QString& objeto)
{
    return {Origem::Ficheiro, QStringLiteral("Não foi possível gravar %1 \"%2\": %3")
                                  .arg(objeto, QDir::toNativeSeparators(caminho), razao)};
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
    if (const QString razao = razaoDestino(caminho, tipo, basesDados); !razao.isEmpty())
        return falhaGravar(caminho, razao, tipo.objeto);
    return {};
}

QString recusaPastaDeclaracoes(const QString& pasta)
{
    const QString razao = razaoPastaSemEscrita(pasta);
    return razao.isEmpty() ? QString()
                           : QStringLiteral("As declarações não podem ser gravadas: %1").arg(razao);
}

}  // namespace m10
