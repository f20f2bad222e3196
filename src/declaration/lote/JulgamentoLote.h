#pragma once

#include "declaration/Falha.h"
#include "declaration/execucao/GravadorFicheiro.h"
#include "declaration/ficheiro/CamposDeclaracao.h"
#include "declaration/lote/ExecucaoLote.h"
#include "declaration/lote/ResultadoLote.h"

#include <QString>
#include <QStringList>

#include <cstddef>
#include <optional>
#include <vector>

namespace m10 {

// Judging the batch's companies from what the check of their databases
// found: which databases make a company, which companies are declared, and
// why the others are not. Neither a thread nor a database is met here.

// A database as its check found it.
struct LeituraBase {
    enum class Situacao { NaoLida, Ignorada, Lida };
    Situacao situacao = Situacao::NaoLida;
    CamposDeclaracao valores;    // the company values of its record, as far as they were read
    std::optional<Falha> falha;  // connecting, checking or reading its record failed
};

// The run was cancelled where the failure came.
bool cancelada(const Falha& falha);

// The databases by company, each company at the place of its first database.
struct Agrupamento {
    std::vector<EmpresaLote> empresas;
    std::vector<std::vector<std::size_t>> bases;  // each company's databases, by their place in the list
};

// Groups the databases `nomes` (their checks in `leituras`, in the same
// order) by the company's tax number; a database whose company is not
// known is a company of its own, that fails. The databases that are not
// ours, and those not reached, go to `resultado`.
Agrupamento agrupar(const QStringList& nomes, const std::vector<LeituraBase>& leituras,
                    const QString& comoDeixarDeFora, ResultadoLote& resultado);

// The companies that are declared, with the values of each one's file.
struct Escolhidas {
    std::vector<std::size_t> empresas;     // their places in the grouping
    std::vector<CamposDeclaracao> campos;  // by place in the grouping
};

// Each known company judged from its records: those that pass are chosen,
// the others get why not (missing or differing values, a tax number that
// cannot name a file, --estrito, a database of unknown company that could be
// theirs). `incompleta`: some database was not read, and declaring now could
// leave it out of its company: none is chosen.
Escolhidas escolherEmpresas(Agrupamento& grupos, const std::vector<LeituraBase>& leituras,
                            const PedidoLote& pedido, bool incompleta);

// Companies whose files are one file (a link the clerk made between them):
// a declaration would replace another's. They are refused, before any is
// declared, and taken out of `aDeclarar`; the others go on.
void recusarFicheirosPartilhados(std::vector<EmpresaLote>& empresas, std::vector<std::size_t>& aDeclarar,
                                 const GravadorFicheiro& gravador);

}  // namespace m10
