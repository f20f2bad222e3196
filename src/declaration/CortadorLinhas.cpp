/*
 * Splits bytes fed in pieces into lines, carrying a partial line and a trailing CR across pieces.
 * acrescentar finds each line end and hands the kept bytes to the receiver through fimDeLinha.
 * concluir must come after the last piece to flush a pending CR or an unended line. A false from
 * the receiver stops all later cutting.
 */
#include "declaration/CortadorLinhas.h"

#include <algorithm>
#include <cstring>

namespace m10 {

void CortadorLinhas::acrescentar(QByteArrayView bytes)
{
    if (parado_) return;
    const char* p = bytes.begin();
    const char* const fim = bytes.end();
    // A CR that ended the previous piece is settled by this piece's first byte: an LF joins it as
    // CR LF, anything else makes it a lone CR.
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
        // The CR search stops at the next LF, so a CR found is always the earlier line end.
        const auto* cr = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(lf - p)));
        const char* const q = cr != nullptr ? cr : lf;
        guardar(p, q);
        // No line end is left in this piece: the bytes stay in guardados_ and comprimento_ until a
        // later piece or concluir.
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

void CortadorLinhas::concluir()
{
    if (parado_) return;
    if (crPendente_) {
        crPendente_ = false;
        fimDeLinha(FimLinha::Cr);
    } else if (comprimento_ > 0) {
        fimDeLinha(FimLinha::Nenhum);
    }
}

void CortadorLinhas::guardar(const char* de, const char* ate)
{
    const qsizetype n = ate - de;
    // Bytes past LarguraRegisto are dropped, but comprimento_ still counts them all. A 500-byte
    // line keeps 172 bytes and reports 500.
    const qsizetype cabe = std::min<qsizetype>(n, LarguraRegisto - guardados_);
    if (cabe > 0) {
        std::memcpy(registo_.data() + guardados_, de, static_cast<std::size_t>(cabe));
        guardados_ += cabe;
    }
    comprimento_ += n;
}

void CortadorLinhas::fimDeLinha(FimLinha fim)
{
    ++linha_;
    // The receiver sees registo_ directly. The view is valid only during the call, because the
    // next line overwrites it.
    parado_ = !receptor_(linha_, QByteArrayView(registo_.data(), guardados_), comprimento_, fim);
    guardados_ = 0;
    comprimento_ = 0;
}

}  // namespace m10
