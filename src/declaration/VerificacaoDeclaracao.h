#pragma once

#include "declaration/Moeda.h"

#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>

namespace m10 {

// One thing wrong with a declaration file, at the line where it shows.
struct ProblemaDeclaracao {
    int linha = 0;       // counted from 1
    QString texto;       // in Portuguese, without the line number
    bool aviso = false;  // a tax number that fails its check digit (a problem when strict)
};

// What a declaration file shows about itself: every problem found in it, in
// line order, and what it declares (the J02 records and the sums of their
// amounts).
struct VerificacaoDeclaracao {
    QList<ProblemaDeclaracao> problemas;
    int funcionarios = 0;           // J02 records
    std::array<Moeda, 4> totais{};  // by Coluna, summed over the J02 records
    bool totaisCompletos = true;    // false when some J02 amount could not be read

    qsizetype quantosProblemas() const;
    qsizetype quantosAvisos() const;
};

// Checks any Modelo 10 file, ours or another program's, against the record
// layout: lines of 172 characters and CR LF; the records in order, each as
// often as it must be; every fixed column; the date of writing and the year;
// every tax number's nine digits (a failing check digit is a warning, or a
// problem when `estrito`) and the tax-office code's four; amounts well formed
// for their field; the J02 numbering, and the counts and totals of J01, J99,
// 006 and 999 against the J02 records.
VerificacaoDeclaracao verificarDeclaracao(QByteArrayView conteudo, bool estrito);

}  // namespace m10
