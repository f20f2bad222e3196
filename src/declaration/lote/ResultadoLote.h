#pragma once

#include "declaration/Falha.h"
#include "declaration/Moeda.h"
#include "declaration/verificacao/AvisosNif.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>

namespace m10 {

// One company of a batch: the databases that carry its tax number, declared
// together into a file of its own, or why not.
struct EmpresaLote {
    enum class Desfecho {
        Declarada,     // its file was written
        Falhou,        // nothing written for it; its previous file, if any, is as it was
        NaoAlcancada,  // the run was cancelled before it was declared: nothing written
        // Its records passed, but a database whose company is not known may be
        // one of its: nothing written, its previous file as it was.
        Retida,
    };
    Desfecho desfecho = Desfecho::NaoAlcancada;
    // Empty when the company is not known: then its one database failed
    // before its company record could be read.
    QString nif;
    QStringList bases;  // in list order
    int funcionarios = 0;
    std::array<Moeda, 4> totais{};  // by Coluna, as the file carries them
    QString ficheiro;               // where its declaration goes
    Falha falha;                    // Falhou, Retida: the whole message
    QString razao;                  // Falhou, Retida: the same in a few words
    AvisosNif avisos;               // Declarada: the numbers that fail their check digit

    bool conhecida() const { return !nif.isEmpty(); }
};

// What a batch came to, in list order: a company's place is that of its
// first database.
struct ResultadoLote {
    QList<EmpresaLote> empresas;
    QStringList ignoradas;  // answered, and are not payroll databases of this system
    // Not read, or not far enough to know their company: the run was cancelled first.
    QStringList naoAlcancadas;
    QStringList excluidas;  // left out by the clerk (the command line's --excluir): never read
    // The run stopped (cancelled) before every database and company was
    // reached: naoAlcancadas and the companies NaoAlcancada.
    bool incompleto = false;

    int contar(EmpresaLote::Desfecho desfecho) const;
    // The databases that failed before their company was known: while there
    // is one, no company is declared.
    QStringList basesSemEmpresa() const;
};

}  // namespace m10
