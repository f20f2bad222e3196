#include "platform/TrincoFicheiro.h"

#include "platform/DescricaoConteudo.h"
#include "platform/DestinoDeclaracao.h"
#include "platform/ErroSistema.h"
#include "platform/NaturezaCaminho.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QSysInfo>
#include <QThread>

#include <optional>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#endif

namespace m10 {
namespace {

// The first line of every lock file of this program: what tells a lock left
// by a run that died from a user's file that happens to have the name.
constexpr QByteArrayView Marca = "Modelo 10: ficheiro de bloqueio, formato 1\n";

// The one byte locked lies far past the content: Windows and SMB servers
// enforce byte-range locks on reads, and whoever finds the lock taken must
// still read who holds it.
constexpr qint64 ByteTrinco = Q_INT64_C(0x40000000);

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

enum class Bloqueio { Tomado, Ocupado, Falhou };

}  // namespace

// --- the operating system's side -------------------------------------------

#ifdef Q_OS_WIN

namespace {

LPCWSTR largo(const QString& texto)
{
    return reinterpret_cast<LPCWSTR>(texto.utf16());
}

// Others may read the file (who holds it), and the run that holds it may
// remove it, while it is open.
constexpr DWORD Partilha = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE abrirWindows(const QString& caminho, DWORD acesso, DWORD disposicao)
{
    return CreateFileW(largo(QDir::toNativeSeparators(caminho)), acesso, Partilha, nullptr, disposicao,
                       FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
}

bool mesmoFicheiro(HANDLE a, HANDLE b)
{
    BY_HANDLE_FILE_INFORMATION ia{}, ib{};
    return GetFileInformationByHandle(a, &ia) && GetFileInformationByHandle(b, &ib) &&
           ia.dwVolumeSerialNumber == ib.dwVolumeSerialNumber && ia.nFileIndexHigh == ib.nFileIndexHigh &&
           ia.nFileIndexLow == ib.nFileIndexLow;
}

OVERLAPPED naPosicao(qint64 posicao)
{
    OVERLAPPED sobreposto{};
    sobreposto.Offset = static_cast<DWORD>(posicao & 0xFFFFFFFF);
    sobreposto.OffsetHigh = static_cast<DWORD>(posicao >> 32);
    return sobreposto;
}

std::optional<QByteArray> lerAlca(HANDLE alca)
{
    QByteArray conteudo(BytesDescricaoConteudo, '\0');
    OVERLAPPED inicio = naPosicao(0);
    DWORD lidos = 0;
    if (!ReadFile(alca, conteudo.data(), static_cast<DWORD>(conteudo.size()), &lidos, &inicio) &&
        GetLastError() != ERROR_HANDLE_EOF)
        return std::nullopt;
    conteudo.truncate(lidos);
    return conteudo;
}

}  // namespace

struct TrincoFicheiro::Aberto {
    HANDLE alca = INVALID_HANDLE_VALUE;
    bool bloqueado = false;

    explicit Aberto(HANDLE h) : alca(h) {}
    ~Aberto()
    {
        if (alca == INVALID_HANDLE_VALUE) return;
        if (bloqueado) {
            OVERLAPPED byte = naPosicao(ByteTrinco);
            UnlockFileEx(alca, 0, 1, 0, &byte);
        }
        CloseHandle(alca);
    }
    Aberto(const Aberto&) = delete;
    Aberto& operator=(const Aberto&) = delete;

    bool valido() const { return alca != INVALID_HANDLE_VALUE; }

    Bloqueio bloquear(int& codigo)
    {
        OVERLAPPED byte = naPosicao(ByteTrinco);
        if (LockFileEx(alca, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &byte)) {
            bloqueado = true;
            return Bloqueio::Tomado;
        }
        codigo = static_cast<int>(GetLastError());
        return codigo == ERROR_LOCK_VIOLATION || codigo == ERROR_SHARING_VIOLATION ? Bloqueio::Ocupado
                                                                                   : Bloqueio::Falhou;
    }

    std::optional<QByteArray> ler() const { return lerAlca(alca); }

    bool escrever(const QByteArray& conteudo, int& codigo)
    {
        OVERLAPPED inicio = naPosicao(0);
        DWORD escritos = 0;
        LARGE_INTEGER fim{};
        fim.QuadPart = conteudo.size();
        if (!WriteFile(alca, conteudo.constData(), static_cast<DWORD>(conteudo.size()), &escritos, &inicio) ||
            escritos != static_cast<DWORD>(conteudo.size()) ||
            !SetFilePointerEx(alca, fim, nullptr, FILE_BEGIN) || !SetEndOfFile(alca)) {
            codigo = static_cast<int>(GetLastError());
            return false;
        }
        return true;
    }

    // Not removed by the run that held it before (which Windows keeps
    // pending until that run's handles close), and still at its name.
    bool noLugar(const QString& caminho) const
    {
        FILE_STANDARD_INFO padrao{};
        if (!GetFileInformationByHandleEx(alca, FileStandardInfo, &padrao, sizeof padrao) ||
            padrao.DeletePending)
            return false;
        const HANDLE outra = abrirWindows(caminho, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
        if (outra == INVALID_HANDLE_VALUE) return false;
        const bool mesmo = mesmoFicheiro(alca, outra);
        CloseHandle(outra);
        return mesmo;
    }

    // Through a second handle, so that the lock's own never asks for the
    // right to delete, which would keep out a reader that does not share it.
    void remover(const QString& caminho)
    {
        const HANDLE apagar = abrirWindows(caminho, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING);
        if (apagar == INVALID_HANDLE_VALUE) return;
        if (mesmoFicheiro(alca, apagar)) {
            FILE_DISPOSITION_INFO disposicao{};
            disposicao.DeleteFile = TRUE;
            SetFileInformationByHandle(apagar, FileDispositionInfo, &disposicao, sizeof disposicao);
        }
        CloseHandle(apagar);
    }
};

namespace {

enum class Criacao { Criado, JaExiste, Falhou };

std::unique_ptr<TrincoFicheiro::Aberto> criar(const QString& caminho, Criacao& criacao, int& codigo)
{
    auto aberto = std::make_unique<TrincoFicheiro::Aberto>(
        abrirWindows(caminho, GENERIC_READ | GENERIC_WRITE, CREATE_NEW));
    if (aberto->valido()) {
        criacao = Criacao::Criado;
        return aberto;
    }
    codigo = static_cast<int>(GetLastError());
    criacao =
        codigo == ERROR_FILE_EXISTS || codigo == ERROR_ALREADY_EXISTS ? Criacao::JaExiste : Criacao::Falhou;
    return nullptr;
}

std::unique_ptr<TrincoFicheiro::Aberto> abrir(const QString& caminho, int& codigo)
{
    auto aberto = std::make_unique<TrincoFicheiro::Aberto>(
        abrirWindows(caminho, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING));
    if (aberto->valido()) return aberto;
    codigo = static_cast<int>(GetLastError());
    return nullptr;
}

std::optional<QByteArray> lerCaminho(const QString& caminho, int& codigo)
{
    const HANDLE alca = abrirWindows(caminho, GENERIC_READ, OPEN_EXISTING);
    if (alca == INVALID_HANDLE_VALUE) {
        codigo = static_cast<int>(GetLastError());
        return std::nullopt;
    }
    std::optional<QByteArray> conteudo = lerAlca(alca);
    if (!conteudo) codigo = static_cast<int>(GetLastError());
    CloseHandle(alca);
    return conteudo;
}

constexpr int Desaparecido = ERROR_FILE_NOT_FOUND;

// Whether the lock is held, through a handle that only reads: a lock file
// this user may not write is still one to tell held from left behind.
Bloqueio sondar(const QString& caminho, int& codigo)
{
    const HANDLE alca = abrirWindows(caminho, GENERIC_READ, OPEN_EXISTING);
    if (alca == INVALID_HANDLE_VALUE) {
        codigo = static_cast<int>(GetLastError());
        return Bloqueio::Falhou;
    }
    OVERLAPPED byte = naPosicao(ByteTrinco);
    Bloqueio bloqueio = Bloqueio::Tomado;
    if (LockFileEx(alca, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &byte)) {
        UnlockFileEx(alca, 0, 1, 0, &byte);
    } else {
        codigo = static_cast<int>(GetLastError());
        bloqueio = codigo == ERROR_LOCK_VIOLATION ? Bloqueio::Ocupado : Bloqueio::Falhou;
    }
    CloseHandle(alca);
    return bloqueio;
}

// What a run removing its lock file causes for a moment: Windows refuses to
// open or create a name whose file is pending deletion.
bool transitorio(int codigo)
{
    return codigo == ERROR_ACCESS_DENIED || codigo == ERROR_DELETE_PENDING || codigo == ERROR_FILE_NOT_FOUND;
}

}  // namespace

#else

namespace {

constexpr int Desaparecido = ENOENT;

// Compared by device and inode: the same file, whatever its names.
bool mesmoFicheiro(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::optional<QByteArray> lerDescritor(int descritor)
{
    QByteArray conteudo(BytesDescricaoConteudo, '\0');
    const ssize_t lidos = ::pread(descritor, conteudo.data(), static_cast<size_t>(conteudo.size()), 0);
    if (lidos < 0) return std::nullopt;
    conteudo.truncate(lidos);
    return conteudo;
}

}  // namespace

struct TrincoFicheiro::Aberto {
    int descritor = -1;

    explicit Aberto(int d) : descritor(d) {}
    ~Aberto()
    {
        if (descritor >= 0) ::close(descritor);  // lets the lock go
    }
    Aberto(const Aberto&) = delete;
    Aberto& operator=(const Aberto&) = delete;

    bool valido() const { return descritor >= 0; }

    // fcntl's locks, not flock's: they are the ones NFS and SMB clients pass
    // on to the server (flock on an NFS share is emulated through them, and
    // older SMB clients keep it on the local machine), so a run on another
    // computer sees them. The open file's own kind where the system has it:
    // owned by this open file rather than by the process, it keeps out a
    // second run in this same process too, and closing some other descriptor
    // of the file does not let it go.
    Bloqueio bloquear(int& codigo)
    {
        struct flock trinco {};
        trinco.l_type = F_WRLCK;
        trinco.l_whence = SEEK_SET;
        trinco.l_start = ByteTrinco;
        trinco.l_len = 1;
#ifdef F_OFD_SETLK
        const int operacao = F_OFD_SETLK;
#else
        const int operacao = F_SETLK;
#endif
        if (::fcntl(descritor, operacao, &trinco) == 0) return Bloqueio::Tomado;
        codigo = errno;
        return codigo == EAGAIN || codigo == EACCES ? Bloqueio::Ocupado : Bloqueio::Falhou;
    }

    std::optional<QByteArray> ler() const
    {
        return lerDescritor(descritor);
    }

    bool escrever(const QByteArray& conteudo, int& codigo)
    {
        errno = 0;
        if (::pwrite(descritor, conteudo.constData(), static_cast<size_t>(conteudo.size()), 0) !=
                conteudo.size() ||
            ::ftruncate(descritor, conteudo.size()) != 0) {
            codigo = errno != 0 ? errno : ENOSPC;
            return false;
        }
        return true;
    }

    // The run that held it before may have removed it just before letting
    // its lock go: then this one holds a file no one else will look at.
    bool noLugar(const QString& caminho) const
    {
        struct stat aberto {
        }, nome{};
        return ::fstat(descritor, &aberto) == 0 &&
               ::lstat(QFile::encodeName(caminho).constData(), &nome) == 0 && mesmoFicheiro(aberto, nome);
    }

    void remover(const QString& caminho)
    {
        if (noLugar(caminho)) ::unlink(QFile::encodeName(caminho).constData());
    }
};

namespace {

enum class Criacao { Criado, JaExiste, Falhou };

// Never through a link: what a link at the name leads to is not ours either.
constexpr int Abertura = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

std::unique_ptr<TrincoFicheiro::Aberto> criar(const QString& caminho, Criacao& criacao, int& codigo)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), Abertura | O_CREAT | O_EXCL, 0644);
    if (descritor >= 0) {
        criacao = Criacao::Criado;
        return std::make_unique<TrincoFicheiro::Aberto>(descritor);
    }
    codigo = errno;
    criacao = codigo == EEXIST ? Criacao::JaExiste : Criacao::Falhou;
    return nullptr;
}

std::unique_ptr<TrincoFicheiro::Aberto> abrir(const QString& caminho, int& codigo)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), Abertura);
    if (descritor < 0) {
        codigo = errno;
        return nullptr;
    }
    // Checked on what was opened: the name may have changed since it was looked at.
    struct stat estado {};
    if (::fstat(descritor, &estado) != 0 || !S_ISREG(estado.st_mode)) {
        ::close(descritor);
        codigo = Desaparecido;
        return nullptr;
    }
    return std::make_unique<TrincoFicheiro::Aberto>(descritor);
}

std::optional<QByteArray> lerCaminho(const QString& caminho, int& codigo)
{
    const int descritor =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descritor < 0) {
        codigo = errno;
        return std::nullopt;
    }
    std::optional<QByteArray> conteudo = lerDescritor(descritor);
    if (!conteudo) codigo = errno;
    ::close(descritor);
    return conteudo;
}

// Whether the lock is held, asked through a descriptor that only reads: a
// lock file this user may not write is still one to tell held from left
// behind.
Bloqueio sondar(const QString& caminho, int& codigo)
{
    const int descritor =
        ::open(QFile::encodeName(caminho).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (descritor < 0) {
        codigo = errno;
        return Bloqueio::Falhou;
    }
    struct flock trinco {};
    trinco.l_type = F_WRLCK;
    trinco.l_whence = SEEK_SET;
    trinco.l_start = ByteTrinco;
    trinco.l_len = 1;
#ifdef F_OFD_GETLK
    const int operacao = F_OFD_GETLK;
#else
    const int operacao = F_GETLK;
#endif
    const bool perguntado = ::fcntl(descritor, operacao, &trinco) == 0;
    if (!perguntado) codigo = errno;
    ::close(descritor);
    if (!perguntado) return Bloqueio::Falhou;
    return trinco.l_type == F_UNLCK ? Bloqueio::Tomado : Bloqueio::Ocupado;
}

// A run removing its lock file between two looks at the name.
bool transitorio(int codigo)
{
    return codigo == ENOENT;
}

}  // namespace

#endif

// --- what to make of what is found --------------------------------------------

namespace {

// One look at the name, and what came of it.
struct Tentativa {
    enum class Desfecho { Tomado, Ocupado, Alheio, Falhou };
    Desfecho desfecho = Desfecho::Falhou;
    bool repetir = false;  // a passing state: look again, and say `desfecho` only once time is up
    QString razao = {};    // Alheio: what the name is; Falhou: the system's reason
    std::unique_ptr<TrincoFicheiro::Aberto> aberto = {};
};

Tentativa tomado(std::unique_ptr<TrincoFicheiro::Aberto> aberto)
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

Tentativa criarNovo(std::unique_ptr<TrincoFicheiro::Aberto> novo, const QString& caminho)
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
    if (auto novo = criar(caminho, criacao, codigo)) return criarNovo(std::move(novo), caminho);
    if (criacao == Criacao::Falhou) return falhou(codigo, transitorio(codigo));

    const NaturezaCaminho natureza = naturezaCaminho(caminho);
    switch (natureza.tipo) {
        case NaturezaCaminho::Tipo::Inexistente:
            return falhou(Desaparecido, true);  // removed since: look again
        case NaturezaCaminho::Tipo::Ficheiro:
            break;
        default:
            return alheio(natureza.descricao);
    }
    const std::optional<QByteArray> visto = lerCaminho(caminho, codigo);
    if (!visto) {
        QString razao = razaoFalhaLeitura(caminho, codigo);
        if (razao.endsWith(u'.')) razao.chop(1);
        return alheio(QStringLiteral("um ficheiro que não se consegue ler: %1").arg(razao),
                      transitorio(codigo));
    }
    if (donoDe(*visto) == Dono::Alheio) return alheio(descreverConteudo(*visto));

    auto existente = abrir(caminho, codigo);
    if (!existente) {
        // Another user's lock file, which this one may read but not write.
        int sondado = 0;
        if (sondar(caminho, sondado) == Bloqueio::Ocupado) return ocupado();
        return falhou(codigo, transitorio(codigo));
    }
    switch (existente->bloquear(codigo)) {
        case Bloqueio::Ocupado:
            return ocupado();
        case Bloqueio::Falhou:
            return falhou(codigo);
        case Bloqueio::Tomado:
            break;
    }
    if (!existente->noLugar(caminho)) return falhou(Desaparecido, true);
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

TrincoFicheiro::TrincoFicheiro(QString caminho, std::unique_ptr<Aberto> aberto)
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
