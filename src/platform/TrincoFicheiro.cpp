#include "platform/TrincoFicheiro.h"

#include "platform/DescricaoConteudo.h"
#include "platform/DestinoDeclaracao.h"
#include "platform/ErroSistema.h"
#include "platform/FicheiroTrinco.h"
#include "platform/NaturezaCaminho.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>

#include <optional>

namespace m10 {
namespace {

// The first line of every lock file of this program: what tells a lock left
// by a run that died from a user's file that happens to have the name.
constexpr QByteArrayView Marca = "Modelo 10: ficheiro de bloqueio, formato 1\n";

// A lock file being created or removed by another run settles well within this.
constexpr int EsperaMs = 2000;
constexpr int PausaMs = 20;

// Who holds the lock and since when, for a person who finds it.
QByteArray conteudoTrinco()
{
    QByteArray conteudo = Marca.toByteArray();
    conteudo += "computador=" + QSysInfo::machineHostName().toUtf8() + '\n';
    conteudo += "processo=" + QByteArray::number(QCoreApplication::applicationPid()) + '\n';
    if (const QString programa = QCoreApplication::applicationName(); !programa.isEmpty())
        conteudo += "programa=" + programa.toUtf8() + '\n';
    conteudo += "desde=" + QDateTime::currentDateTime().toString(Qt::ISODate).toUtf8() + '\n';
    return conteudo;
}

enum class Dono {
    Nosso,
    Incompleto,  // empty, or the start of our first line: being written now, or never finished
    Alheio,
};

Dono donoDe(QByteArrayView conteudo)
{
    if (conteudo.startsWith(Marca)) return Dono::Nosso;
    if (Marca.startsWith(conteudo)) return Dono::Incompleto;
    return Dono::Alheio;
}

using Bloqueio = FicheiroTrinco::Bloqueio;
using Criacao = FicheiroTrinco::Criacao;

// One look at the name, and what came of it.
struct Tentativa {
    enum class Desfecho { Tomado, Ocupado, Alheio, Falhou };
    Desfecho desfecho = Desfecho::Falhou;
    bool repetir = false;  // a passing state: look again, and say `desfecho` only once time is up
    QString razao = {};    // Alheio: what the name is; Falhou: the system's reason
    std::unique_ptr<FicheiroTrinco> aberto = {};
};

Tentativa tomado(std::unique_ptr<FicheiroTrinco> aberto)
{
    return {Tentativa::Desfecho::Tomado, false, {}, std::move(aberto)};
}

Tentativa ocupado()
{
    return {Tentativa::Desfecho::Ocupado};
}

Tentativa alheio(const QString& oQueE, bool repetir = false)
{
    return {Tentativa::Desfecho::Alheio, repetir, oQueE};
}

Tentativa falhou(int codigo, bool repetir = false)
{
    return {Tentativa::Desfecho::Falhou, repetir, razaoErroSistema(codigo)};
}

Tentativa criarNovo(std::unique_ptr<FicheiroTrinco> novo, const QString& caminho)
{
    // A run looking at the name may hold the new file's lock for a moment.
    int codigo = 0;
    Bloqueio bloqueio = novo->bloquear(codigo);
    QElapsedTimer espera;
    espera.start();
    while (bloqueio == Bloqueio::Ocupado && espera.elapsed() < EsperaMs) {
        QThread::msleep(PausaMs);
        bloqueio = novo->bloquear(codigo);
    }
    if (bloqueio == Bloqueio::Ocupado) return ocupado();
    // An empty file this run has just made and cannot use: not left behind.
    if (bloqueio == Bloqueio::Falhou || !novo->escrever(conteudoTrinco(), codigo)) {
        if (bloqueio == Bloqueio::Tomado)
            novo->remover(caminho);
        else if (novo->noLugar(caminho))
            QFile::remove(caminho);
        return falhou(codigo);
    }
    return tomado(std::move(novo));
}

Tentativa tentar(const QString& caminho)
{
    int codigo = 0;
    Criacao criacao = Criacao::Falhou;
    if (auto novo = FicheiroTrinco::criar(caminho, criacao, codigo))
        return criarNovo(std::move(novo), caminho);
    if (criacao == Criacao::Falhou) return falhou(codigo, FicheiroTrinco::transitorio(codigo));

    const NaturezaCaminho natureza = naturezaCaminho(caminho);
    switch (natureza.tipo) {
        case NaturezaCaminho::Tipo::Inexistente:
            return falhou(FicheiroTrinco::desaparecido(), true);  // removed since: look again
        case NaturezaCaminho::Tipo::Ficheiro:
            break;
        default:
            return alheio(natureza.descricao);
    }
    const std::optional<QByteArray> visto = FicheiroTrinco::lerCaminho(caminho, codigo);
    if (!visto) {
        QString razao = razaoFalhaLeitura(caminho, codigo);
        if (razao.endsWith(u'.')) razao.chop(1);
        return alheio(QStringLiteral("um ficheiro que não se consegue ler: %1").arg(razao),
                      FicheiroTrinco::transitorio(codigo));
    }
    if (donoDe(*visto) == Dono::Alheio) return alheio(descreverConteudo(*visto));

    auto existente = FicheiroTrinco::abrir(caminho, codigo);
    if (!existente) {
        // Another user's lock file, which this one may read but not write.
        int sondado = 0;
        if (FicheiroTrinco::sondar(caminho, sondado) == Bloqueio::Ocupado) return ocupado();
        return falhou(codigo, FicheiroTrinco::transitorio(codigo));
    }
    switch (existente->bloquear(codigo)) {
        case Bloqueio::Ocupado:
            return ocupado();
        case Bloqueio::Falhou:
            return falhou(codigo);
        case Bloqueio::Tomado:
            break;
    }
    if (!existente->noLugar(caminho)) return falhou(FicheiroTrinco::desaparecido(), true);
    const std::optional<QByteArray> agora = existente->ler();
    if (!agora) return falhou(codigo);
    switch (donoDe(*agora)) {
        case Dono::Nosso:
            // Left by a run that died: the system let its lock go with it.
            if (!existente->escrever(conteudoTrinco(), codigo)) return falhou(codigo);
            return tomado(std::move(existente));
        case Dono::Incompleto:
            // A run that has just made it and not yet locked it; or one that
            // died before writing a byte, which cannot be told from a user's
            // empty file.
            return alheio(descreverConteudo(*agora), true);
        case Dono::Alheio:
            return alheio(descreverConteudo(*agora));
    }
    return falhou(0);
}

}  // namespace

TrincoFicheiro::TrincoFicheiro(QString caminho, std::unique_ptr<FicheiroTrinco> aberto)
    : caminho_(std::move(caminho)), aberto_(std::move(aberto))
{
}

TrincoFicheiro::~TrincoFicheiro()
{
    aberto_->remover(caminho_);
}

Resultado<std::unique_ptr<TrincoFicheiro>> TrincoFicheiro::tomar(const QString& caminhoTrinco,
                                                                 const QString& alvo)
{
    QElapsedTimer espera;
    espera.start();
    Tentativa tentativa = tentar(caminhoTrinco);
    while (tentativa.repetir && espera.elapsed() < EsperaMs) {
        QThread::msleep(PausaMs);
        tentativa = tentar(caminhoTrinco);
    }
    const QString nome = QDir::toNativeSeparators(caminhoTrinco);
    switch (tentativa.desfecho) {
        case Tentativa::Desfecho::Tomado:
            return std::unique_ptr<TrincoFicheiro>(
                new TrincoFicheiro(caminhoTrinco, std::move(tentativa.aberto)));
        case Tentativa::Desfecho::Ocupado:
            return falhaGravar(alvo, QStringLiteral("está a ser gravado por outra execução do Modelo 10. "
                                                    "Tente de novo quando ela terminar."));
        case Tentativa::Desfecho::Alheio:
            return falhaGravar(alvo,
                               QStringLiteral("já existe \"%1\" e não é um bloqueio do Modelo 10 (é %2): "
                                              "ficou como estava. Mude-lhe o nome ou grave a declaração "
                                              "noutro ficheiro.")
                                   .arg(nome, tentativa.razao));
        case Tentativa::Desfecho::Falhou:
            break;
    }
    return falhaGravar(alvo, QStringLiteral("não foi possível criar o ficheiro de bloqueio \"%1\": %2")
                                 .arg(nome, tentativa.razao));
}

}  // namespace m10
