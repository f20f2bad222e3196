#include "platform/ficheiros/TrincoFicheiro.h"

#include "platform/ficheiros/DescricaoConteudo.h"
#include "platform/ficheiros/DestinoGravacao.h"
#include "platform/ficheiros/FicheiroBloqueado.h"
#include "platform/ficheiros/NaturezaCaminho.h"
#include "platform/sistema/ErroSistema.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSysInfo>
#include <QThread>

#include <iterator>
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

using Bloqueio = FicheiroBloqueado::Bloqueio;
using Criacao = FicheiroBloqueado::Criacao;

// One look at the name, and what came of it.
struct Tentativa {
    enum class Desfecho { Tomado, Ocupado, Alheio, Falhou };
    Desfecho desfecho = Desfecho::Falhou;
    bool repetir = false;  // a passing state: look again, and say `desfecho` only once time is up
    QString razao = {};    // Alheio: what the name is; Falhou: the system's reason
    std::unique_ptr<FicheiroBloqueado> aberto = {};
};

Tentativa tomado(std::unique_ptr<FicheiroBloqueado> aberto)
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

// The lock file before it has its name: made beside it under a name of its
// own, locked, written whole and put on the disk, so that the name never
// leads to an empty or half-written lock file, whenever the run dies.
struct Preparado {
    QString caminho;
    std::unique_ptr<FicheiroBloqueado> aberto;
};

// "NAME.lock.xxxxxx.tmp": what tells a temporary of this program's lock of
// NAME from any other file.
QString prefixoTemporario(const QString& caminhoTrinco)
{
    return QFileInfo(caminhoTrinco).fileName() + u'.';
}

const QString SufixoTemporario = QStringLiteral(".tmp");
constexpr int LetrasTemporario = 6;

bool eTemporario(const QString& nome, const QString& prefixo)
{
    if (!nome.startsWith(prefixo) || !nome.endsWith(SufixoTemporario) ||
        nome.size() != prefixo.size() + LetrasTemporario + SufixoTemporario.size())
        return false;
    for (const QChar c : QStringView(nome).mid(prefixo.size(), LetrasTemporario)) {
        if (!((c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9'))) return false;
    }
    return true;
}

QString nomeTemporario(const QString& caminhoTrinco)
{
    static constexpr char16_t Letras[] = u"abcdefghijklmnopqrstuvwxyz0123456789";
    QString nome = caminhoTrinco + u'.';
    for (int i = 0; i < LetrasTemporario; ++i)
        nome += QChar(Letras[QRandomGenerator::global()->bounded(static_cast<int>(std::size(Letras)) - 1)]);
    return nome + SufixoTemporario;
}

Resultado<Preparado> preparar(const QString& caminhoTrinco)
{
    int codigo = 0;
    Preparado novo;
    // A name taken is another run's temporary: another name.
    for (int tentativa = 0; tentativa < 20 && !novo.aberto; ++tentativa) {
        novo.caminho = nomeTemporario(caminhoTrinco);
        Criacao criacao = Criacao::Falhou;
        novo.aberto = FicheiroBloqueado::criar(novo.caminho, criacao, codigo);
        if (criacao == Criacao::Falhou) return falhaSistema(codigo);
    }
    if (!novo.aberto) return falhaSistema(codigo);
    // A run clearing temporaries left behind may hold its lock for a moment.
    Bloqueio bloqueio = novo.aberto->bloquear(codigo);
    QElapsedTimer espera;
    espera.start();
    while (bloqueio == Bloqueio::Ocupado && espera.elapsed() < EsperaMs) {
        QThread::msleep(PausaMs);
        bloqueio = novo.aberto->bloquear(codigo);
    }
    if (bloqueio != Bloqueio::Tomado || !novo.aberto->escrever(conteudoTrinco(), codigo) ||
        !novo.aberto->sincronizar(codigo)) {
        // Made by this run and of no use: not left behind.
        if (bloqueio == Bloqueio::Tomado) novo.aberto->remover(novo.caminho);
        return falhaSistema(codigo);
    }
    return novo;
}

// Temporaries of this lock that runs left behind, killed between making and
// placing theirs: only what is surely one (its name, a regular file, our
// first line, its lock free, or the very file now held) is removed.
void limparTemporarios(const QString& caminhoTrinco, FicheiroBloqueado& seguro)
{
    const QFileInfo trinco(caminhoTrinco);
    const QString prefixo = prefixoTemporario(caminhoTrinco);
    // No name filter: it is a regular expression (docs/CONVENCOES.md).
    const QStringList nomes =
        trinco.absoluteDir().entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QString& nome : nomes) {
        if (!eTemporario(nome, prefixo)) continue;
        const QString caminho = trinco.absoluteDir().filePath(nome);
        if (seguro.noLugar(caminho)) {
            seguro.remover(caminho);
            continue;
        }
        int codigo = 0;
        const std::unique_ptr<FicheiroBloqueado> deixado = FicheiroBloqueado::abrir(caminho, codigo);
        if (!deixado || deixado->bloquear(codigo) != Bloqueio::Tomado) continue;
        const std::optional<QByteArray> conteudo = deixado->ler();
        if (conteudo && donoDe(*conteudo) == Dono::Nosso) deixado->remover(caminho);
    }
}

// Puts the prepared lock file at the name, or, when the name is taken, looks
// at what is there.
Tentativa tentar(const QString& caminho, Preparado& novo)
{
    int codigo = 0;
    switch (novo.aberto->colocar(novo.caminho, caminho, codigo)) {
        case FicheiroBloqueado::Colocacao::Colocado:
            return tomado(std::move(novo.aberto));
        case FicheiroBloqueado::Colocacao::Falhou:
            return falhou(codigo, FicheiroBloqueado::transitorio(codigo));
        case FicheiroBloqueado::Colocacao::JaExiste:
            break;
    }

    const NaturezaCaminho natureza = naturezaCaminho(caminho);
    switch (natureza.tipo) {
        case NaturezaCaminho::Tipo::Inexistente:
            return falhou(FicheiroBloqueado::desaparecido(), true);  // removed since: look again
        case NaturezaCaminho::Tipo::Ficheiro:
            break;
        default:
            return alheio(natureza.descricao);
    }
    const std::optional<QByteArray> visto = FicheiroBloqueado::lerCaminho(caminho, codigo);
    if (!visto) {
        QString razao = razaoFalhaLeitura(caminho, codigo);
        if (razao.endsWith(u'.')) razao.chop(1);
        return alheio(QStringLiteral("um ficheiro que não se consegue ler: %1").arg(razao),
                      FicheiroBloqueado::transitorio(codigo));
    }
    if (donoDe(*visto) == Dono::Alheio) return alheio(descreverConteudo(*visto));

    auto existente = FicheiroBloqueado::abrir(caminho, codigo);
    if (!existente) {
        // Another user's lock file, which this one may read but not write.
        int sondado = 0;
        if (FicheiroBloqueado::sondar(caminho, sondado) == Bloqueio::Ocupado) return ocupado();
        return falhou(codigo, FicheiroBloqueado::transitorio(codigo));
    }
    switch (existente->bloquear(codigo)) {
        case Bloqueio::Ocupado:
            return ocupado();
        case Bloqueio::Falhou:
            return falhou(codigo);
        case Bloqueio::Tomado:
            break;
    }
    if (!existente->noLugar(caminho)) return falhou(FicheiroBloqueado::desaparecido(), true);
    const std::optional<QByteArray> agora = existente->ler();
    if (!agora) return falhou(codigo);
    switch (donoDe(*agora)) {
        case Dono::Nosso:
            // Left by a run that died: the system let its lock go with it.
            if (!existente->escrever(conteudoTrinco(), codigo)) return falhou(codigo);
            return tomado(std::move(existente));
        case Dono::Incompleto:
            // This program's lock files get their name only once written
            // whole; an earlier version made them empty and wrote them after,
            // so one may be under way. Otherwise a user's empty file.
            return alheio(descreverConteudo(*agora), true);
        case Dono::Alheio:
            return alheio(descreverConteudo(*agora));
    }
    return falhou(0);
}

}  // namespace

TrincoFicheiro::TrincoFicheiro(QString caminho, std::unique_ptr<FicheiroBloqueado> aberto)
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
    const QString nome = QDir::toNativeSeparators(caminhoTrinco);
    Resultado<Preparado> preparado = preparar(caminhoTrinco);
    if (!preparado) {
        return falhaGravar(alvo, QStringLiteral("não foi possível criar o ficheiro de bloqueio \"%1\": %2")
                                     .arg(nome, preparado.falha().descricao));
    }
    QElapsedTimer espera;
    espera.start();
    Tentativa tentativa = tentar(caminhoTrinco, *preparado);
    while (tentativa.repetir && espera.elapsed() < EsperaMs) {
        QThread::msleep(PausaMs);
        tentativa = tentar(caminhoTrinco, *preparado);
    }
    // Not placed: an earlier lock file was taken over, or none was.
    if (preparado->aberto) preparado->aberto->remover(preparado->caminho);
    switch (tentativa.desfecho) {
        case Tentativa::Desfecho::Tomado:
            limparTemporarios(caminhoTrinco, *tentativa.aberto);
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
