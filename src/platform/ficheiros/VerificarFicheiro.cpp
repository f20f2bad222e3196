/*
 * Streams a declaration file through VerificadorDeclaracao in 64 KiB pieces. It first checks with
 * QFileInfo that the path exists and is a regular file. Open and read failures become a Falha with
 * the system's reason.
 */
#include "platform/ficheiros/VerificarFicheiro.h"

#include "platform/sistema/ErroSistema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace m10 {
namespace {

constexpr qint64 TamanhoPedaco = 64 * 1024;

}  // namespace

Resultado<VerificacaoDeclaracao> verificarFicheiro(const QString& caminho, bool estrito,
                                                   ReceptorProblemas receptor)
{
    const QString nome = QDir::toNativeSeparators(caminho);
    const auto falha = [](QString descricao) { return Falha{Origem::Ficheiro, std::move(descricao)}; };
    const QFileInfo info(caminho);
    if (!info.exists()) return falha(QStringLiteral("O ficheiro \"%1\" não existe.").arg(nome));
    if (info.isDir()) return falha(QStringLiteral("\"%1\" é uma pasta, não um ficheiro.").arg(nome));
    if (!info.isFile()) return falha(QStringLiteral("\"%1\" não é um ficheiro comum.").arg(nome));
    const auto naoSeLe = [&] {
        return falha(QStringLiteral("Não foi possível ler o ficheiro \"%1\": %2")
                         .arg(nome, razaoFalhaLeitura(caminho, ultimoErroSistema())));
    };
    QFile ficheiro(caminho);
    // The system's error is cleared first, so the code naoSeLe reads is the one this open or read
    // left.
    limparErroSistema();
    if (!ficheiro.open(QIODevice::ReadOnly)) return naoSeLe();

    VerificadorDeclaracao verificador(estrito, std::move(receptor));
    QByteArray pedaco(TamanhoPedaco, Qt::Uninitialized);
    for (;;) {
        limparErroSistema();
        const qint64 lidos = ficheiro.read(pedaco.data(), TamanhoPedaco);
        if (lidos < 0) return naoSeLe();
        // The loop stops at end of file, or as soon as acrescentar returns false. concluir then
        // gives the result from what was fed so far.
        if (lidos == 0 || !verificador.acrescentar(QByteArrayView(pedaco.constData(), lidos))) break;
    }
    return verificador.concluir();
}

}  // namespace m10
