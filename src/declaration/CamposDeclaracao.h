#pragma once

#include "declaration/Resultado.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <array>

namespace m10 {

// The window's fields as the declaration uses them, by `Campo` index.
struct CamposDeclaracao {
    QString ano;          // 0 "Ano"
    QString ficheiro;     // 1 "Ficheiro"
    QString nif;          // 2 "NIF"
    QString repFinancas;  // 3 "Rep.Finanças"
    QString nifToc;       // 4 "NIF TOC"
    QString nifRepLegal;  // 5 "NIF Rep.Legal"
};

// Everything the program knows of one of the six fields, in one place: the
// window, the command line, the company-record reading, the file and the
// summaries all take it from here.
struct DefinicaoCampo {
    int indice;  // `Campo` index, 0 to 5
    QString CamposDeclaracao::*membro;
    QStringView rotulo;           // the label on the window
    QStringView nome;             // its full name in summaries, reports and warnings
    QStringView dica;             // the window's tooltip
    int comprimento;              // the field's maximum length
    QStringView colunaEmpresa;    // column of Empresa that proposes it; empty: none
    QStringView mensagemEmFalta;  // names it when a run finds it empty; empty: never
};

// The six fields in `Campo` order.
const std::array<DefinicaoCampo, 6>& definicoesCampos();
// The four company parameters (`Campo` 2 to 5), in the order they are read and checked.
inline constexpr int PrimeiroParametro = 2;
inline constexpr int UltimoParametro = 5;

// One field's definition by its `Campo` index (0 to 5).
inline const DefinicaoCampo& definicaoCampo(int indice)
{
    return definicoesCampos()[static_cast<std::size_t>(indice)];
}

// The value of a field by its `Campo` index (0 to 5).
const QString& valorCampo(const CamposDeclaracao& campos, int indice);
QString& valorCampo(CamposDeclaracao& campos, int indice);

// The messages of the company parameters still empty, in the window's order.
QStringList parametrosEmFalta(const CamposDeclaracao& campos);

// The range of years the year field accepts.
inline constexpr int AnoMinimo = 2010;
inline constexpr int AnoMaximo = 2099;

// The year goes unquoted into the query texts and unchanged into the file's
// fixed columns: anything but four digits would change what is read or move
// every later column.
Estado verificarAno(const QString& ano);

// Four digits within AnoMinimo and AnoMaximo, as the window's field accepts.
bool anoNoIntervalo(const QString& ano);

}  // namespace m10
