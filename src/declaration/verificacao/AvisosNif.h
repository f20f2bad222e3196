#pragma once

#include "declaration/Falha.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace m10 {

// A tax number that fails its check digit, and whose it is.
struct NifInvalido {
    QString nif;
    QString dono;  // "NIF da empresa", "NIF do TOC", "funcionário 17", ...
};

// Beside a tax number that fails its check digit, where there is room for
// no more.
inline const QString TextoNifInvalido = QStringLiteral("NIF inválido");
// Likewise, a tax-office code that is not four digits, and a tax number in
// more than one J02 record.
inline const QString TextoRepFinancasInvalida = QStringLiteral("Repartição de Finanças inválida");
inline const QString TextoNifRepetido = QStringLiteral("NIF em mais de um registo J02");

// One J02 record of a tax number the declaration carries more than once.
struct RegistoNif {
    QString numero;  // the employee number
    QString base;    // the database it was read from
};

// A tax number in more than one J02 record: one person with two employee
// numbers, or in two of the databases declared together. Each record's
// income is declared apart: often a person declared twice, yet it may be
// right, so it is never refused, not even when warnings are errors.
struct NifRepetido {
    QString nif;
    QList<RegistoNif> registos;  // in file order
};

// The tax numbers of `totais` found in more than one slot, in the order of
// their first; `bases` names the database of each slot, slot 1 first.
QList<NifRepetido> nifsRepetidos(const TotaisDeclaracao& totais, const QStringList& bases);

// What the tax administration would reject or question in a declaration,
// found before it is sent: the company's values and every employee's tax
// number that fail the check digit, a tax-office code that is not four
// digits, a year after the date of writing, and a tax number in more than
// one J02 record. Warnings: the file is written as it is.
struct AvisosNif {
    QList<NifInvalido> nifs;             // the company's first, then the employees' in slot order
    std::optional<QString> repFinancas;  // the tax-office code, when it is not four digits
    std::optional<QString> ano;          // what anoPosterior says of the year, when it is after
    QList<NifRepetido> repetidos;        // only a run knows them: see nifsRepetidos

    // How many numbers (and records of one number) the text lists before it
    // only counts the rest.
    static constexpr int MaximoListados = 10;

    bool vazio() const { return !recusaEstrito() && repetidos.isEmpty(); }
    // What --estrito refuses: all but a tax number in two records.
    bool recusaEstrito() const { return !nifs.isEmpty() || repFinancas || ano; }

    // For the user, in Portuguese: "Atenção: estes NIF não são válidos:", one
    // number a line with whose it is, "e mais N." past the tenth; likewise
    // each number in more than one record, with the employee number and the
    // database of each. Empty when there is nothing to say.
    QString texto() const;
    // Why --estrito refuses it, in a few words.
    QString breve() const;
    // Every kind of warning it holds, a few words each, in the order of
    // texto(): "NIF inválido, NIF em mais de um registo J02". Empty when
    // there is none.
    QString tipos() const;
};

// Checks the four company values and every employee's tax number of the
// totals, and the year against `gravacao`, the date of writing (not judged
// when invalid: before the run, some callers know no year yet). An employee
// listed twice with the same number and tax number (one company read twice)
// is named once.
AvisosNif verificarNifs(const CamposDeclaracao& campos, const TotaisDeclaracao& totais, QDate gravacao);

// Where --estrito is judged, for every run that takes it: a declaration
// refused for its warnings (all but a tax number in two records), nothing
// written; nothing when they let it through.
std::optional<Falha> recusaEstrita(const AvisosNif& avisos);

// The company's four values and the year alone, judged so before any
// database is read (the year not judged when `gravacao` is invalid).
std::optional<Falha> recusaEstritaDosValores(const CamposDeclaracao& campos, QDate gravacao);

// Four ASCII digits, as every tax-office code is.
bool repFinancasValida(QAnyStringView codigo);

}  // namespace m10
