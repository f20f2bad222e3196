#pragma once

#include <QByteArray>
#include <QString>

#include <memory>
#include <optional>

namespace m10 {

// The one byte locked lies far past the content: Windows and SMB servers
// enforce byte-range locks on reads, and whoever finds the lock taken must
// still read who holds it.
inline constexpr qint64 ByteBloqueado = Q_INT64_C(0x40000000);

// A lock file as the operating system knows it: an open file and the
// system's own lock on it, which the system lets go when the process ends,
// however it ends. The policy of whose file may be taken is TrincoFicheiro's;
// this is the system's side, one implementation per system
// (FicheiroBloqueadoWindows.cpp, FicheiroBloqueadoOutros.cpp), chosen by the build.
// A failing call gives the system's code in `codigo`.
class FicheiroBloqueado {
public:
    enum class Bloqueio { Tomado, Ocupado, Falhou };
    enum class Criacao { Criado, JaExiste, Falhou };
    enum class Colocacao { Colocado, JaExiste, Falhou };

    virtual ~FicheiroBloqueado() = default;

    // Takes the lock without waiting.
    virtual Bloqueio bloquear(int& codigo) = 0;
    // The file's first bytes, enough to tell whose it is.
    virtual std::optional<QByteArray> ler() const = 0;
    // Makes `conteudo` the whole file.
    virtual bool escrever(const QByteArray& conteudo, int& codigo) = 0;
    // Puts what was written on the disk, so that a power cut after the file
    // is given its name cannot leave it empty there.
    virtual bool sincronizar(int& codigo) = 0;
    // Gives this open file, now at `temporario` in the same folder, the name
    // `caminho` in one step that fails when that name exists; the temporary
    // name is gone once it succeeds. The lock stays held throughout.
    virtual Colocacao colocar(const QString& temporario, const QString& caminho, int& codigo) = 0;
    // Whether `caminho` still leads to this open file: the run that held it
    // before may have removed it just before letting its lock go.
    virtual bool noLugar(const QString& caminho) const = 0;
    // Removes `caminho`, only while it still leads to this open file.
    virtual void remover(const QString& caminho) = 0;

    // A new file at `caminho`, never through a link; nothing when the name is taken.
    static std::unique_ptr<FicheiroBloqueado> criar(const QString& caminho, Criacao& criacao, int& codigo);
    // The regular file at `caminho`, never through a link, to read and write.
    static std::unique_ptr<FicheiroBloqueado> abrir(const QString& caminho, int& codigo);
    // The first bytes of the file at `caminho`, opened only to read.
    static std::optional<QByteArray> lerCaminho(const QString& caminho, int& codigo);
    // Whether the lock of the file at `caminho` is held, asked through a
    // handle that only reads: a lock file this user may not write is still
    // one to tell held from left behind. Tomado: it is free.
    static Bloqueio sondar(const QString& caminho, int& codigo);
    // Whether `codigo` is what another run creating or removing its lock
    // file causes for a moment.
    static bool transitorio(int codigo);
    // The code of a name that leads to nothing.
    static int desaparecido();
};

}  // namespace m10
