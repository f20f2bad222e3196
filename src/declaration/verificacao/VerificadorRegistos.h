#pragma once

#include "declaration/verificacao/RelatorProblemas.h"

#include <QByteArrayView>

#include <memory>

namespace m10 {

// Whether a line's first bytes are the record a declaration begins with.
bool eRegistoInicial(QByteArrayView registo);

// The records of a declaration file, one line at a time, against the record
// layout (DesenhoDeclaracao). What it keeps is bounded: the first of each
// record's totals and counts, the company's values, and the employees' tax
// numbers up to the most a declaration holds.
class VerificadorRegistos {
public:
    virtual ~VerificadorRegistos() = default;

    // `registo`: the line's first bytes, at most LarguraRegisto; `comprimento`: all of them.
    virtual void registo(qint64 numero, QByteArrayView registo, qint64 comprimento) = 0;
    // What only the whole file shows, in line order.
    virtual void fim(qint64 ultimaLinha) = 0;
};

// Reports what it finds to `relator`, which must outlive it.
std::unique_ptr<VerificadorRegistos> verificadorRegistos(RelatorProblemas& relator);

}  // namespace m10
