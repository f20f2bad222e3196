#pragma once

#include "declaration/Resultado.h"
#include "sample/BaseSqlite.h"

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

// Payroll databases for tests, described in a few lines:
//
//   BasePagamentos base;
//   base.func1 = {{"17", "123456789"}};
//   base.mov = {{2024, "17", "001", "1000.00"}, {2024, "17", "053", "150.00"}};
//   base.empresa = {{"501234567", "1234", "123456789", "987654321"}};
//   ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPA.db", base).ok());
//
// The tables carry the same column types as the sample databases. A null
// QVariant is a NULL in the database.
namespace m10::teste {

struct LinhaMov {
    int ano = 0;
    QString nfunc;
    QVariant cdalt;
    QVariant valbrut;
    int mes = 1;
};

struct LinhaFunc1 {
    QString nfunc;
    QVariant nfiscal;
    QString nome = {};
};

struct LinhaEmpresa {
    QVariant numContr;
    QVariant repfin;
    QVariant nifToc;
    QVariant nifRepL;
    int numreg = 1;
    QString nome = QStringLiteral("Empresa de Teste, Lda");
};

struct LinhaParamApl {
    int numreg = 1;
    QVariant aplic;
};

struct BasePagamentos {
    QList<LinhaMov> mov;
    QList<LinhaFunc1> func1;
    QList<LinhaEmpresa> empresa;
    // The application code of a payroll database of this system; nullopt
    // leaves the table out altogether.
    std::optional<QList<LinhaParamApl>> paramApl = QList<LinhaParamApl>{{1, QStringLiteral("1QOR0410")}};
    // Declared types other than the usual ones, by "TABLE.Column" (e.g.
    // {"MOV.CDALT", "INT"} for a numeric movement code).
    QMap<QString, QString> tipos;
};

// The tables of `base`, with their rows, as a database holds them.
QList<TabelaBase> tabelasBasePagamentos(const BasePagamentos& base);

// Creates (or replaces) the database file at `caminho`.
m10::Estado criarBasePagamentos(const QString& caminho, const BasePagamentos& base);

// A single-employee company: employee `nfunc` with tax number `nif` and the
// movements given as (year, code, amount).
struct MovimentoSimples {
    int ano;
    QVariant cdalt;
    QVariant valbrut;
};
BasePagamentos umFuncionario(const QString& nfunc, const QVariant& nif,
                             const QList<MovimentoSimples>& movimentos);

// A benchmark's large company without its movements: its company record,
// the application code and `funcionarios` employees, numbered from 1.
BasePagamentos empresaGrandeSemMovimentos(int funcionarios, qint64 nif);

// Its movement rows in 2024, made one at a time and never all held: each
// employee's `linhas` rows, in turn, with twenty codes and amounts of two
// decimals. False when `receber` stops it.
struct MovimentoGrande {
    int mes = 1;
    QByteArray nfunc;
    const char* codigo = nullptr;
    QByteArray valor;  // decimal text
};
bool gerarMovimentosGrandes(int funcionarios, int linhas,
                            const std::function<bool(const MovimentoGrande&)>& receber);

// The tables of a company made for a benchmark: the usual ones, or the
// narrowest the declaration's queries allow (MOV holding only Ano, NFunc,
// CDALT and VALBRUT, amounts as decimal text; FUNC1 only NFUNC and NFISCAL),
// where the engine does least per query.
enum class FormaTabelas { Usuais, Estreitas };

// A company as large as a benchmark asks for, at `caminho`: `funcionarios`
// employees with `linhas` movement rows each in 2024 (twenty codes in turn,
// amounts of two decimals), its company record and the application code.
// The rows are written as they are made, never all held in memory, so that
// a benchmark's peak memory is its run's. `nif` is the company's own, so
// that an office of several is several companies. Indexes in the stand-in
// SQL Server's collation let it find an employee's rows as a server would.
m10::Estado criarEmpresaGrande(const QString& caminho, int funcionarios, int linhas,
                               FormaTabelas forma = FormaTabelas::Usuais, qint64 nif = 501234567);

}  // namespace m10::teste
