#pragma once

#include "declaration/DesenhoDeclaracao.h"

#include <QByteArrayView>

#include <array>
#include <functional>

namespace m10 {

// How a line ends.
enum class FimLinha { CrLf, Lf, Cr, Nenhum };

// Cuts a file fed in pieces of any size into lines: a line ends at CR LF, or
// at a CR or an LF alone, and the last at the end of the file. Of each line
// only the first LarguraRegisto bytes, all the record layout reads, are
// kept; its length is counted whole. So a line of any length takes no more
// memory.
class CortadorLinhas {
public:
    // Each line as it ends: its number (from 1), its first bytes, its whole
    // length and how it ended. Returns false to stop: nothing more is cut.
    using ReceptorLinhas =
        std::function<bool(qint64 numero, QByteArrayView registo, qint64 comprimento, FimLinha fim)>;

    explicit CortadorLinhas(ReceptorLinhas receptor) : receptor_(std::move(receptor)) {}

    void acrescentar(QByteArrayView bytes);
    // The end of the file: its last line, if it did not end.
    void concluir();

    qint64 linhas() const { return linha_; }  // ended so far

private:
    void guardar(const char* de, const char* ate);
    void fimDeLinha(FimLinha fim);

    ReceptorLinhas receptor_;
    bool parado_ = false;
    std::array<char, LarguraRegisto> registo_{};
    qsizetype guardados_ = 0;  // of the line's bytes, in registo_
    qint64 comprimento_ = 0;   // the line's bytes so far
    bool crPendente_ = false;  // the last piece ended on a CR
    qint64 linha_ = 0;         // lines ended so far
};

}  // namespace m10
