#pragma once

#include "declaration/Moeda.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/ficheiro/TotaisDeclaracao.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace m10 {

// One J02 record as the report shows it.
struct LinhaResumoConferencia {
    int slot = 0;
    QString numero;  // the employee number in the payroll
    QString nif;
    std::array<Moeda, 4> montantes{};  // by Coluna: income, tax withheld, contributions, union dues
    bool nifValido = true;
};

// A value of the report's header, with why it would be rejected, if it would.
struct ValorCabecalhoResumo {
    QString rotulo;
    QString valor;
    QString aviso;  // TextoNifInvalido, ...; empty when the value is fine
};

// What one declaration holds, for the clerk to check before sending it and to
// keep: the header, one line per J02 record in file order and the four totals.
// Built from the same values the writer takes, so it shows what the file says.
struct ResumoConferencia {
    Ano ano;
    QStringList bases;  // the company databases the file covers, in the order read
    QString nif;
    QString repFinancas;
    QString nifToc;
    QString nifRepLegal;
    QDate data;        // the date of writing
    QString ficheiro;  // where the declaration is
    QList<LinhaResumoConferencia> linhas;
    std::array<Moeda, 4> totais{};

    static ResumoConferencia de(const CamposDeclaracao& campos, const TotaisDeclaracao& totais,
                                const QStringList& bases, QDate data);

    // The header's values in the order shown, labelled in Portuguese.
    QList<ValorCabecalhoResumo> cabecalho() const;
};

// The report's title, shared by every format.
QString tituloResumoConferencia();

// The titles every format gives the columns of the table alike, and the label
// of its totals.
inline const QString TituloNumeroFuncionario = QStringLiteral("N.º funcionário");
inline const QString TituloNifFuncionario = QStringLiteral("NIF");
inline const QString TituloAviso = QStringLiteral("Aviso");
inline const QString RotuloTotais = QStringLiteral("Totais");

// The formats a report is saved in, told by the name's extension (any case).
enum class FormatoResumo { Pdf, Csv };
std::optional<FormatoResumo> formatoResumoDe(const QString& caminho);

}  // namespace m10
