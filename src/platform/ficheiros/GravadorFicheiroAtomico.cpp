#include "platform/ficheiros/GravadorFicheiroAtomico.h"

#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/ficheiros/IdentidadeFicheiro.h"
#include "platform/ficheiros/ProtecaoFicheiro.h"
#include "platform/ficheiros/TrincoFicheiro.h"
#include "platform/sistema/ErroSistema.h"

#include <QSaveFile>

namespace m10 {
namespace {

class ReservaTrinco final : public ReservaFicheiro {
public:
    explicit ReservaTrinco(std::unique_ptr<TrincoFicheiro> trinco) : trinco_(std::move(trinco)) {}

private:
    std::unique_ptr<TrincoFicheiro> trinco_;
};

// Why saving failed: from the system's code when it gave one, otherwise from
// what Qt says went wrong (its own text is English).
QString razaoGravacao(QFileDevice::FileError erro, int codigo)
{
    if (codigo != 0) return razaoErroSistema(codigo);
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

}  // namespace

Resultado<std::unique_ptr<ReservaFicheiro>> GravadorFicheiroAtomico::reservar(const QString& caminho)
{
    if (Estado verificado = verificarDestino(caminho, tipo_, basesDados_); !verificado)
        return verificado.falha();

    Resultado<std::unique_ptr<TrincoFicheiro>> trinco =
        TrincoFicheiro::tomar(ficheiroReal(caminho) + QStringLiteral(".lock"), caminho);
    if (!trinco) return trinco.falha();
    return std::unique_ptr<ReservaFicheiro>(std::make_unique<ReservaTrinco>(std::move(*trinco)));
}

Estado GravadorFicheiroAtomico::gravar(const QString& caminho, const QByteArray& conteudo)
{
    if (Estado verificado = verificarDestino(caminho, tipo_, basesDados_); !verificado) return verificado;

    // Renamed over the file a link leads to, so the link stays a link. Never
    // fall back to writing in place: a failure must leave the old file whole.
    QSaveFile ficheiro(ficheiroReal(caminho));
    ficheiro.setDirectWriteFallback(false);
    limparErroSistema();
    // Unbuffered: a short write (a full disk) shows at write(), with the
    // system's code; buffered, QSaveFile would commit a truncated file.
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return falhaGravar(caminho, razaoGravacao(ficheiro.error(), ultimoErroSistema()), tipo_.objeto);
    }
    // Who may use the old file may use the new one.
    if (const Estado protecao = ProtecaoFicheiro::ler(caminho).aplicarA(ficheiro); !protecao) {
        ficheiro.cancelWriting();
        return falhaGravar(caminho, protecao.falha().descricao, tipo_.objeto);
    }
    limparErroSistema();
    if (ficheiro.write(conteudo) != conteudo.size()) {
        const int codigo = ultimoErroSistema();
        ficheiro.cancelWriting();
        return falhaGravar(caminho, razaoGravacao(QFileDevice::WriteError, codigo), tipo_.objeto);
    }
    limparErroSistema();
    if (!ficheiro.commit())
        return falhaGravar(caminho, razaoGravacao(ficheiro.error(), ultimoErroSistema()), tipo_.objeto);
    return {};
}

QString GravadorFicheiroAtomico::identidade(const QString& caminho) const
{
    return identidadeFicheiro(caminho);
}

}  // namespace m10
