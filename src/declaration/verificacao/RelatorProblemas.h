#pragma once

#include "declaration/verificacao/VerificacaoDeclaracao.h"

#include <utility>

namespace m10 {

// Every problem a file check finds goes through here: counted always, put
// into words only while the listing lasts. Its text is a function so that a
// file with millions of problems builds only the words it lists.
class RelatorProblemas {
public:
    RelatorProblemas(bool estrito, ReceptorProblemas receptor)
        : estrito_(estrito), receptor_(std::move(receptor))
    {
    }

    template <typename Texto>
    void problema(qint64 linha, Texto&& texto, bool aviso = false)
    {
        ++(aviso ? resultado_.avisos : resultado_.erros);
        if (listados_ == MaximoProblemasListados) return;
        ++listados_;
        if (receptor_) receptor_(ProblemaDeclaracao{linha, texto(), aviso});
    }
    // What is wrong but worth only a warning unless the check is strict.
    template <typename Texto>
    void aviso(qint64 linha, Texto&& texto)
    {
        problema(linha, std::forward<Texto>(texto), !estrito_);
    }

    VerificacaoDeclaracao& resultado() { return resultado_; }

private:
    const bool estrito_;
    ReceptorProblemas receptor_;
    int listados_ = 0;
    VerificacaoDeclaracao resultado_;
};

}  // namespace m10
