// The lock file on Windows.

#include "platform/ficheiros/FicheiroBloqueado.h"

#include "platform/ficheiros/DescricaoConteudo.h"

#include <QDir>

#include <windows.h>

namespace m10 {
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

// What the system knows a file by: its volume's serial number and its index.
struct Identidade {
    bool lida = false;
    DWORD volume = 0;
    DWORD indiceAlto = 0;
    DWORD indiceBaixo = 0;

    explicit Identidade(HANDLE alca)
    {
        BY_HANDLE_FILE_INFORMATION informacao{};
        if (!GetFileInformationByHandle(alca, &informacao)) return;
        lida = true;
        volume = informacao.dwVolumeSerialNumber;
        indiceAlto = informacao.nFileIndexHigh;
        indiceBaixo = informacao.nFileIndexLow;
    }

    bool operator==(const Identidade& outra) const
    {
        return lida && outra.lida && volume == outra.volume && indiceAlto == outra.indiceAlto &&
               indiceBaixo == outra.indiceBaixo;
    }
};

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

class FicheiroBloqueadoWindows final : public FicheiroBloqueado {
public:
    // The file's identity is read now, while its name is the one it was
    // opened by: Wine reads a volume's serial number through a handle's
    // name, which a rename leaves behind.
    explicit FicheiroBloqueadoWindows(HANDLE alca) : alca_(alca), identidade_(alca) {}
    ~FicheiroBloqueadoWindows() override
    {
        if (bloqueado_) {
            OVERLAPPED byte = naPosicao(ByteBloqueado);
            UnlockFileEx(alca_, 0, 1, 0, &byte);
        }
        CloseHandle(alca_);
    }
    FicheiroBloqueadoWindows(const FicheiroBloqueadoWindows&) = delete;
    FicheiroBloqueadoWindows& operator=(const FicheiroBloqueadoWindows&) = delete;

    Bloqueio bloquear(int& codigo) override
    {
        OVERLAPPED byte = naPosicao(ByteBloqueado);
        if (LockFileEx(alca_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &byte)) {
            bloqueado_ = true;
            return Bloqueio::Tomado;
        }
        codigo = static_cast<int>(GetLastError());
        return codigo == ERROR_LOCK_VIOLATION || codigo == ERROR_SHARING_VIOLATION ? Bloqueio::Ocupado
                                                                                   : Bloqueio::Falhou;
    }

    std::optional<QByteArray> ler() const override { return lerAlca(alca_); }

    bool escrever(const QByteArray& conteudo, int& codigo) override
    {
        OVERLAPPED inicio = naPosicao(0);
        DWORD escritos = 0;
        LARGE_INTEGER fim{};
        fim.QuadPart = conteudo.size();
        if (!WriteFile(alca_, conteudo.constData(), static_cast<DWORD>(conteudo.size()), &escritos,
                       &inicio) ||
            escritos != static_cast<DWORD>(conteudo.size()) ||
            !SetFilePointerEx(alca_, fim, nullptr, FILE_BEGIN) || !SetEndOfFile(alca_)) {
            codigo = static_cast<int>(GetLastError());
            return false;
        }
        return true;
    }

    bool sincronizar(int& codigo) override
    {
        if (FlushFileBuffers(alca_)) return true;
        codigo = static_cast<int>(GetLastError());
        return false;
    }

    // Renamed without MOVEFILE_REPLACE_EXISTING, which fails when the name
    // exists. The rename opens the file for deleting, which the lock's own
    // handle allows by sharing it; the lock stays on the file.
    Colocacao colocar(const QString& temporario, const QString& caminho, int& codigo) override
    {
        if (MoveFileExW(largo(QDir::toNativeSeparators(temporario)), largo(QDir::toNativeSeparators(caminho)),
                        0))
            return Colocacao::Colocado;
        codigo = static_cast<int>(GetLastError());
        return codigo == ERROR_ALREADY_EXISTS || codigo == ERROR_FILE_EXISTS ? Colocacao::JaExiste
                                                                             : Colocacao::Falhou;
    }

    // Not removed by the run that held it before (which Windows keeps
    // pending until that run's handles close), and still at its name.
    bool noLugar(const QString& caminho) const override
    {
        FILE_STANDARD_INFO padrao{};
        if (!GetFileInformationByHandleEx(alca_, FileStandardInfo, &padrao, sizeof padrao) ||
            padrao.DeletePending)
            return false;
        const HANDLE outra = abrirWindows(caminho, FILE_READ_ATTRIBUTES, OPEN_EXISTING);
        if (outra == INVALID_HANDLE_VALUE) return false;
        const bool mesmo = Identidade(outra) == identidade_;
        CloseHandle(outra);
        return mesmo;
    }

    // Through a second handle, so that the lock's own never asks for the
    // right to delete, which would keep out a reader that does not share it.
    void remover(const QString& caminho) override
    {
        const HANDLE apagar = abrirWindows(caminho, DELETE | FILE_READ_ATTRIBUTES, OPEN_EXISTING);
        if (apagar == INVALID_HANDLE_VALUE) return;
        if (Identidade(apagar) == identidade_) {
            FILE_DISPOSITION_INFO disposicao{};
            disposicao.DeleteFile = TRUE;
            SetFileInformationByHandle(apagar, FileDispositionInfo, &disposicao, sizeof disposicao);
        }
        CloseHandle(apagar);
    }

private:
    HANDLE alca_;
    Identidade identidade_;
    bool bloqueado_ = false;
};

}  // namespace

std::unique_ptr<FicheiroBloqueado> FicheiroBloqueado::criar(const QString& caminho, Criacao& criacao,
                                                            int& codigo)
{
    const HANDLE alca = abrirWindows(caminho, GENERIC_READ | GENERIC_WRITE, CREATE_NEW);
    if (alca != INVALID_HANDLE_VALUE) {
        criacao = Criacao::Criado;
        return std::make_unique<FicheiroBloqueadoWindows>(alca);
    }
    codigo = static_cast<int>(GetLastError());
    criacao =
        codigo == ERROR_FILE_EXISTS || codigo == ERROR_ALREADY_EXISTS ? Criacao::JaExiste : Criacao::Falhou;
    return nullptr;
}

std::unique_ptr<FicheiroBloqueado> FicheiroBloqueado::abrir(const QString& caminho, int& codigo)
{
    const HANDLE alca = abrirWindows(caminho, GENERIC_READ | GENERIC_WRITE, OPEN_EXISTING);
    if (alca != INVALID_HANDLE_VALUE) return std::make_unique<FicheiroBloqueadoWindows>(alca);
    codigo = static_cast<int>(GetLastError());
    return nullptr;
}

std::optional<QByteArray> FicheiroBloqueado::lerCaminho(const QString& caminho, int& codigo)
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

FicheiroBloqueado::Bloqueio FicheiroBloqueado::sondar(const QString& caminho, int& codigo)
{
    const HANDLE alca = abrirWindows(caminho, GENERIC_READ, OPEN_EXISTING);
    if (alca == INVALID_HANDLE_VALUE) {
        codigo = static_cast<int>(GetLastError());
        return Bloqueio::Falhou;
    }
    OVERLAPPED byte = naPosicao(ByteBloqueado);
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
bool FicheiroBloqueado::transitorio(int codigo)
{
    return codigo == ERROR_ACCESS_DENIED || codigo == ERROR_DELETE_PENDING || codigo == ERROR_FILE_NOT_FOUND;
}

int FicheiroBloqueado::desaparecido()
{
    return ERROR_FILE_NOT_FOUND;
}

}  // namespace m10
