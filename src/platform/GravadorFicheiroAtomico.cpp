#include "platform/GravadorFicheiroAtomico.h"

#include "platform/DestinoDeclaracao.h"
#include "platform/ErroSistema.h"
#include "platform/ProtecaoFicheiro.h"

#include <QDir>
#include <QLockFile>
#include <QSaveFile>

namespace m10 {
namespace {

class ReservaTrinco final : public ReservaFicheiro {
public:
    explicit ReservaTrinco(const QString& caminho) : trinco(caminho) {}
    QLockFile trinco;
};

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

}  // namespace

Resultado<std::unique_ptr<ReservaFicheiro>> GravadorFicheiroAtomico::Reservar(const QString& caminho)
{
    if (Estado verificado = VerificarDestino(caminho, basesDados_); !verificado) return verificado.falha();

    const QString caminhoTrinco = FicheiroReal(caminho) + QStringLiteral(".lock");
    auto reserva = std::make_unique<ReservaTrinco>(caminhoTrinco);
    LimparErroSistema();
    if (reserva->trinco.tryLock(0)) return std::unique_ptr<ReservaFicheiro>(std::move(reserva));
    const int codigo = UltimoErroSistema();
    switch (reserva->trinco.error()) {
        case QLockFile::LockFailedError:
            return FalhaGravar(caminho, QStringLiteral("está a ser gravado por outra execução do Modelo 10. "
                                                       "Tente de novo quando ela terminar."));
        default:
            return FalhaGravar(caminho,
                               QStringLiteral("não foi possível criar o ficheiro de bloqueio \"%1\": %2")
                                   .arg(QDir::toNativeSeparators(caminhoTrinco), RazaoErroSistema(codigo)));
    }
}

Estado GravadorFicheiroAtomico::Gravar(const QString& caminho, const QByteArray& conteudo)
{
    if (Estado verificado = VerificarDestino(caminho, basesDados_); !verificado) return verificado;

    // Renamed over the file a link leads to, so the link stays a link. Never
    // fall back to writing in place: a failure must leave the old file whole.
    QSaveFile ficheiro(FicheiroReal(caminho));
    ficheiro.setDirectWriteFallback(false);
    LimparErroSistema();
    // Unbuffered: a short write (a full disk) shows at write(), with the
    // system's code; buffered, QSaveFile would commit a truncated file.
    if (!ficheiro.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        return FalhaGravar(caminho, razaoGravacao(ficheiro.error(), UltimoErroSistema()));
    }
    // Who may use the old file may use the new one.
    if (const Estado protecao = ProtecaoFicheiro::Ler(caminho).AplicarA(ficheiro); !protecao) {
        ficheiro.cancelWriting();
        return FalhaGravar(caminho, protecao.falha().descricao);
    }
    LimparErroSistema();
    if (ficheiro.write(conteudo) != conteudo.size()) {
        const int codigo = UltimoErroSistema();
        ficheiro.cancelWriting();
        return FalhaGravar(caminho, razaoGravacao(QFileDevice::WriteError, codigo));
    }
    LimparErroSistema();
    if (!ficheiro.commit()) return FalhaGravar(caminho, razaoGravacao(ficheiro.error(), UltimoErroSistema()));
    return {};
}

}  // namespace m10
