#pragma once

#include "declaration/Moeda.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <functional>
#include <memory>

namespace m10 {

// One thing wrong with a declaration file, at the line where it shows.
struct ProblemaDeclaracao {
    qint64 linha = 0;    // counted from 1
    QString texto;       // in Portuguese, without the line number
    bool aviso = false;  // worth a look, not wrong in itself (most are problems when strict)
};

// How many problems a check puts into words. Past them it only counts, so
// that a file of any size is checked in the same time and memory per byte.
inline constexpr int MaximoProblemasListados = 300;

// What a declaration file shows about itself: how many problems and
// warnings it has, and what it declares (the J02 records and the sums of
// their amounts).
struct VerificacaoDeclaracao {
    // verificarDeclaracao only: the first MaximoProblemasListados, in the
    // order found (each line's as it is read, then what only the whole file
    // shows).
    QList<ProblemaDeclaracao> problemas;
    qint64 erros = 0;               // problems: what is wrong (a warning too, when strict)
    qint64 avisos = 0;              // worth a look, not wrong in itself
    qint64 funcionarios = 0;        // J02 records
    std::array<Moeda, 4> totais{};  // by Coluna, summed over the J02 records
    bool totaisCompletos = true;    // false when some J02 amount could not be read
    // The file is plainly not a declaration (binary, or no 001 record first):
    // nothing past its beginning was checked.
    bool naoEDeclaracao = false;
};

// Receives the problems as they are found, the first MaximoProblemasListados.
using ReceptorProblemas = std::function<void(const ProblemaDeclaracao&)>;

// Checks any Modelo 10 file, ours or another program's, against the record
// layout: lines of 172 characters and CR LF; the records in order, each as
// often as it must be; every fixed column; the date of writing and the year
// (after the date of writing: a warning); every tax number's nine digits (a
// failing check digit is a warning) and the tax-office code's four; amounts
// well formed for their field; the J02 numbering, and the counts and totals
// of J01, J99, 006 and 999 against the J02 records; one tax number in two
// J02 records (a warning). With `estrito` the warnings are problems, but for
// a repeated tax number, which the file alone cannot prove wrong.
//
// The file is fed in pieces of any size and checked in one pass, in memory
// that does not grow with it. A file with a NUL byte in its first
// kilobytes, or whose first line is not a 001 record, is plainly not a
// declaration: one problem says so and nothing more is read.
class VerificadorDeclaracao {
public:
    VerificadorDeclaracao(bool estrito, ReceptorProblemas receptor);
    ~VerificadorDeclaracao();
    VerificadorDeclaracao(const VerificadorDeclaracao&) = delete;
    VerificadorDeclaracao& operator=(const VerificadorDeclaracao&) = delete;

    // The next bytes of the file. False once the file has shown that it is
    // not a declaration: the rest need not be read.
    bool acrescentar(QByteArrayView pedaco);
    // The end of the file: what only the whole file shows, then the counts
    // and sums. Called once.
    VerificacaoDeclaracao concluir();

private:
    class Fluxo;
    std::unique_ptr<Fluxo> fluxo_;
};

// The same over a file in memory, its problems kept in the result.
VerificacaoDeclaracao verificarDeclaracao(QByteArrayView conteudo, bool estrito);

}  // namespace m10
