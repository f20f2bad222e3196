#pragma once

#include "declaration/Ano.h"
#include "declaration/Moeda.h"
#include "declaration/Resultado.h"
#include "declaration/execucao/ResumoConferencia.h"
#include "declaration/lote/ResultadoLote.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace m10 {

// What a batch came to, for people: the same lines on the command line, in
// the window and in the report. One line per company in list order and the
// totals of the declarations written.
struct ResumoLote {
    Ano ano;
    QDate data;     // of the run
    QString pasta;  // where the declarations are
    ResultadoLote resultado;
    int declaradas = 0;
    int comAvisos = 0;     // of the companies declared, those with warnings
    int falhadas = 0;      // companies, and databases whose company was never known
    int retidas = 0;       // companies not declared for databases whose company was never known
    int funcionarios = 0;  // of the companies declared

    static ResumoLote de(const ResultadoLote& resultado, Ano ano, const QString& pasta, QDate data);

    // The four totals (by Coluna) of the companies declared; a failure when
    // they leave the range of an amount.
    Resultado<std::array<Moeda, 4>> totais() const;

    // "N empresas declaradas, W com avisos, M falharam, K bases de dados
    // ignoradas" (each count in the singular for one, the warnings only when
    // there are some), and what else the run must not keep quiet: databases
    // that failed before their company was known and the companies not
    // declared for them, companies not reached.
    QString contagem() const;

    // The header's values in the order shown, labelled in Portuguese.
    QList<ValorCabecalhoResumo> cabecalho() const;

private:
    // What the counts must draw the eye to: failures, warnings.
    QString avisoContagem() const;
};

// A company's name on a line: its tax number, or what stands for it when its
// company was never known.
QString nifEmpresaLote(const EmpresaLote& empresa);

// What became of a company, in a few words: "FALHOU: " and the reason, or
// that it was not reached; empty when it was declared.
QString situacaoEmpresaLote(const EmpresaLote& empresa);

// A declared company's warnings in a few words ("NIF inválido, ano posterior
// ao da gravação"); empty when it has none or was not declared.
QString avisosEmpresaLote(const EmpresaLote& empresa);

// What the clerk must read of a company: why it failed, its warnings, or
// that it was not reached, whole; empty for a company declared without
// warnings.
QString mensagemEmpresaLote(const EmpresaLote& empresa);

// The databases a batch ignored and why: "OUTRA (não é uma base de dados de
// salários deste programa)".
QString textoBasesIgnoradas(const QStringList& bases);

// The batch report's title, shared by every format.
QString tituloResumoLote();

}  // namespace m10
