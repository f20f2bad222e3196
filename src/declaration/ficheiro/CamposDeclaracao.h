#pragma once

#include "declaration/Ano.h"
#include "declaration/ficheiro/CampoDeclaracao.h"

#include <QString>
#include <QStringList>

namespace m10 {

// The values of the six fields as a run takes them: the year read, the rest
// as typed or proposed.
struct CamposDeclaracao {
    Ano ano;
    QString ficheiro;
    QString nif;
    QString repFinancas;
    QString nifToc;
    QString nifRepLegal;
};

// A company parameter's value (one of ParametrosEmpresa); the empty text for
// any other field.
QString valorParametro(const CamposDeclaracao& campos, CampoDeclaracao parametro);
// Sets a company parameter's value; any other field is left alone.
void definirParametro(CamposDeclaracao& campos, CampoDeclaracao parametro, const QString& valor);

// The messages of the company parameters still empty, in the window's order.
QStringList parametrosEmFalta(const CamposDeclaracao& campos);

}  // namespace m10
