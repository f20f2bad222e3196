#pragma once

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <sys/resource.h>

#include <csignal>

namespace m10::teste {

// While it lives, no file this process writes grows past `bytes`: a write
// beyond fails as on a full disk, without filling one (the system says EFBIG
// for this limit, where a full disk says ENOSPC).
class LimiteTamanhoFicheiro {
public:
    explicit LimiteTamanhoFicheiro(rlim_t bytes)
    {
        sinalAnterior_ = std::signal(SIGXFSZ, SIG_IGN);  // or the process is killed
        getrlimit(RLIMIT_FSIZE, &anterior_);
        rlimit limite = anterior_;
        limite.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limite);
    }
    ~LimiteTamanhoFicheiro()
    {
        setrlimit(RLIMIT_FSIZE, &anterior_);
        std::signal(SIGXFSZ, sinalAnterior_);
    }
    LimiteTamanhoFicheiro(const LimiteTamanhoFicheiro&) = delete;
    LimiteTamanhoFicheiro& operator=(const LimiteTamanhoFicheiro&) = delete;

private:
    rlimit anterior_{};
    void (*sinalAnterior_)(int) = nullptr;
};

}  // namespace m10::teste
#endif
