// The lock file on Linux and the other POSIX systems.

#include "platform/ficheiros/FicheiroBloqueado.h"

#include "platform/ficheiros/DescricaoConteudo.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace m10 {
namespace {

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

struct flock byteTrinco()
{
    struct flock trinco {};
    trinco.l_type = F_WRLCK;
    trinco.l_whence = SEEK_SET;
    trinco.l_start = ByteBloqueado;
    trinco.l_len = 1;
    return trinco;
}

class FicheiroBloqueadoPosix final : public FicheiroBloqueado {
public:
    explicit FicheiroBloqueadoPosix(int descritor) : descritor_(descritor) {}
    ~FicheiroBloqueadoPosix() override { ::close(descritor_); }  // lets the lock go
    FicheiroBloqueadoPosix(const FicheiroBloqueadoPosix&) = delete;
    FicheiroBloqueadoPosix& operator=(const FicheiroBloqueadoPosix&) = delete;

    // fcntl's locks, not flock's: they are the ones NFS and SMB clients pass
    // on to the server (flock on an NFS share is emulated through them, and
    // older SMB clients keep it on the local machine), so a run on another
    // computer sees them. The open file's own kind where the system has it:
    // owned by this open file rather than by the process, it keeps out a
    // second run in this same process too, and closing some other descriptor
    // of the file does not let it go.
    Bloqueio bloquear(int& codigo) override
    {
        struct flock trinco = byteTrinco();
#ifdef F_OFD_SETLK
        const int operacao = F_OFD_SETLK;
#else
        const int operacao = F_SETLK;
#endif
        if (::fcntl(descritor_, operacao, &trinco) == 0) return Bloqueio::Tomado;
        codigo = errno;
        return codigo == EAGAIN || codigo == EACCES ? Bloqueio::Ocupado : Bloqueio::Falhou;
    }

    std::optional<QByteArray> ler() const override
    {
        return lerDescritor(descritor_);
    }

    bool escrever(const QByteArray& conteudo, int& codigo) override
    {
        errno = 0;
        if (::pwrite(descritor_, conteudo.constData(), static_cast<size_t>(conteudo.size()), 0) !=
                conteudo.size() ||
            ::ftruncate(descritor_, conteudo.size()) != 0) {
            codigo = errno != 0 ? errno : ENOSPC;
            return false;
        }
        return true;
    }

    bool sincronizar(int& codigo) override
    {
        if (::fsync(descritor_) == 0) return true;
        codigo = errno;
        return false;
    }

    // A hard link, then the temporary name removed: link(2) never replaces
    // what is at the name, locally or on NFS and SMB shares. A file system
    // without hard links (FAT) still renames without replacing.
    Colocacao colocar(const QString& temporario, const QString& caminho, int& codigo) override
    {
        const QByteArray de = QFile::encodeName(temporario);
        const QByteArray para = QFile::encodeName(caminho);
        if (::link(de.constData(), para.constData()) == 0) {
            remover(temporario);
            return Colocacao::Colocado;
        }
        codigo = errno;
#ifdef RENAME_NOREPLACE
        if (codigo == EPERM || codigo == EOPNOTSUPP || codigo == ENOSYS) {
            if (::renameat2(AT_FDCWD, de.constData(), AT_FDCWD, para.constData(), RENAME_NOREPLACE) == 0)
                return Colocacao::Colocado;
            codigo = errno;
        }
#endif
        return codigo == EEXIST ? Colocacao::JaExiste : Colocacao::Falhou;
    }

    bool noLugar(const QString& caminho) const override
    {
        struct stat aberto {
        }, nome{};
        return ::fstat(descritor_, &aberto) == 0 &&
               ::lstat(QFile::encodeName(caminho).constData(), &nome) == 0 && mesmoFicheiro(aberto, nome);
    }

    void remover(const QString& caminho) override
    {
        if (noLugar(caminho)) ::unlink(QFile::encodeName(caminho).constData());
    }

private:
    int descritor_;
};

// Never through a link: what a link at the name leads to is not ours either.
constexpr int Abertura = O_RDWR | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;
constexpr int AberturaLeitura = O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK;

}  // namespace

std::unique_ptr<FicheiroBloqueado> FicheiroBloqueado::criar(const QString& caminho, Criacao& criacao,
                                                            int& codigo)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), Abertura | O_CREAT | O_EXCL, 0644);
    if (descritor >= 0) {
        criacao = Criacao::Criado;
        return std::make_unique<FicheiroBloqueadoPosix>(descritor);
    }
    codigo = errno;
    criacao = codigo == EEXIST ? Criacao::JaExiste : Criacao::Falhou;
    return nullptr;
}

std::unique_ptr<FicheiroBloqueado> FicheiroBloqueado::abrir(const QString& caminho, int& codigo)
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
        codigo = desaparecido();
        return nullptr;
    }
    return std::make_unique<FicheiroBloqueadoPosix>(descritor);
}

std::optional<QByteArray> FicheiroBloqueado::lerCaminho(const QString& caminho, int& codigo)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), AberturaLeitura);
    if (descritor < 0) {
        codigo = errno;
        return std::nullopt;
    }
    std::optional<QByteArray> conteudo = lerDescritor(descritor);
    if (!conteudo) codigo = errno;
    ::close(descritor);
    return conteudo;
}

FicheiroBloqueado::Bloqueio FicheiroBloqueado::sondar(const QString& caminho, int& codigo)
{
    const int descritor = ::open(QFile::encodeName(caminho).constData(), AberturaLeitura);
    if (descritor < 0) {
        codigo = errno;
        return Bloqueio::Falhou;
    }
    struct flock trinco = byteTrinco();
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
bool FicheiroBloqueado::transitorio(int codigo)
{
    return codigo == ENOENT;
}

int FicheiroBloqueado::desaparecido()
{
    return ENOENT;
}

}  // namespace m10
