#pragma once

#include "declaration/ficheiro/DesenhoDeclaracao.h"

#include <QByteArrayView>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

namespace m10 {

// How a line ends.
enum class FimLinha { CrLf, Lf, Cr, Nenhum };

// Cuts a file fed in pieces of any size into lines: a line ends at CR LF, or
// at a CR or an LF alone, and the last at the end of the file. Of each line
// only the first LarguraRegisto bytes, all the record layout reads, are
// kept; its length is counted whole. So a line of any length takes no more
// memory.
//
// `Receptor` is called as bool(qint64 numero, QByteArrayView registo, qint64
// comprimento, FimLinha fim) for each line as it ends: its number (from 1),
// its first bytes, its whole length and how it ended; false stops the
// cutting. A template, so that the receiver is compiled into the loop: a
// declaration has a line per employee.
template <typename Receptor>
class CortadorLinhas {
public:
    explicit CortadorLinhas(Receptor receptor) : receptor_(std::move(receptor)) {}

    void acrescentar(QByteArrayView bytes)
    {
        if (parado_) return;
        const char* p = bytes.begin();
        const char* const fim = bytes.end();
        if (crPendente_ && p != fim) {
            crPendente_ = false;
            if (*p == '\n') {
                ++p;
                fimDeLinha(FimLinha::CrLf);
            } else {
                fimDeLinha(FimLinha::Cr);
            }
        }
        // Where the next LF lies, found once for all the CRs before it.
        const char* lf = nullptr;
        while (p != fim && !parado_) {
            if (lf == nullptr || lf < p) {
                lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(fim - p)));
                if (lf == nullptr) lf = fim;
            }
            const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
            const char* const q = cr != nullptr ? cr : lf;
            guardar(p, q);
            if (q == fim) return;  // the line goes on in the next piece
            if (*q == '\n') {
                p = q + 1;
                fimDeLinha(FimLinha::Lf);
            } else if (q + 1 == fim) {
                crPendente_ = true;  // the next piece tells CR LF from CR
                return;
            } else if (q[1] == '\n') {
                p = q + 2;
                fimDeLinha(FimLinha::CrLf);
            } else {
                p = q + 1;
                fimDeLinha(FimLinha::Cr);
            }
        }
    }

    // The end of the file: its last line, if it did not end.
    void concluir()
    {
        if (parado_) return;
        if (crPendente_) {
            crPendente_ = false;
            fimDeLinha(FimLinha::Cr);
        } else if (comprimento_ > 0) {
            fimDeLinha(FimLinha::Nenhum);
        }
    }

    qint64 linhas() const { return linha_; }  // ended so far

private:
    void guardar(const char* de, const char* ate)
    {
        const qsizetype n = ate - de;
        const qsizetype cabe = std::min<qsizetype>(n, LarguraRegisto - guardados_);
        if (cabe > 0) {
            std::memcpy(registo_.data() + guardados_, de, static_cast<std::size_t>(cabe));
            guardados_ += cabe;
        }
        comprimento_ += n;
    }

    void fimDeLinha(FimLinha fim)
    {
        ++linha_;
        parado_ = !receptor_(linha_, QByteArrayView(registo_.data(), guardados_), comprimento_, fim);
        guardados_ = 0;
        comprimento_ = 0;
    }

    Receptor receptor_;
    bool parado_ = false;
    std::array<char, LarguraRegisto> registo_{};
    qsizetype guardados_ = 0;  // of the line's bytes, in registo_
    qint64 comprimento_ = 0;   // the line's bytes so far
    bool crPendente_ = false;  // the last piece ended on a CR
    qint64 linha_ = 0;         // lines ended so far
};

}  // namespace m10
