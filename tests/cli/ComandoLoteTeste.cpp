/*
 * Runs the CLI's "lote" command against payroll databases that the test writes to disk, and checks
 * what the command prints and writes. For each company it checks the output line, the file
 * written, the heading on standard error and the closing tally. Each written file must match, byte
 * for byte, what the single-declaration command writes for the same databases and values.
 * ServidorLote hides whether the databases are read directly through "sqlite:" or through a
 * started TDS server, so verificarCaso can run every entry of Casos through both. The other tests
 * cover refused options, folder and report checks made before any database is read, server faults
 * partway through one company, the CSV report, the time limit read from the settings file, and the
 * progress line.
 */
#include "cli/ExecutarCli.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"
#include "support/Assercoes.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace m10::teste {
namespace {

// Every number passes its check digit, unless a case says otherwise.
const QString Toc = "123456789";
const QString RepLegal = "987654322";
// These three values go into every company's row and are also passed on the command line by
// declaracaoUnica, so the batch and the single run declare the same company data.
const QString RepFinancas = "0345";

// Builds one company database with two employees, four movement rows for 2024, and one company
// row. nif is a QVariant so a case can store an integer, a text value or a null. valor replaces
// only employee 1's first movement; the second-run case uses it to give its first run different
// files.
BasePagamentos empresa(const QVariant& nif, const QString& funcionario, const QString& valor = "1000.00")
{
    BasePagamentos base;
    // funcionario sets employee 1's NIF. Employee 2 has NIF 600000001 in every company, which is
    // why EMPA and EMPA2 together give the "NIF em mais de um registo J02" warning.
    base.func1 = {{"1", funcionario}, {"2", "600000001"}};
    // Each row's first two elements are the year, which matches the --ano 2024 of every run, and
    // an employee number from func1.
    base.mov = {{2024, "1", "001", valor},
                {2024, "1", "053", "100.00"},
                {2024, "2", "001", "2000.50"},
                {2024, "2", "073", "0.0050"}};
    // The company row holds the NIF, then RepFinancas, Toc and RepLegal. Cases change repfin or
    // nifToc on a copy through com.
    base.empresa = {{nif, RepFinancas, Toc, RepLegal}};
    return base;
}

// Takes base by value, so changing a shared constant such as A or B through this function only
// changes the copy that is returned.
BasePagamentos com(BasePagamentos base, const std::function<void(BasePagamentos&)>& mudar)
{
    mudar(base);
    return base;
}

// paramApl is cleared here. The cases expect such a database to be listed as ignored rather than
// declared, so its NIF 599999990 never appears in a line.
BasePagamentos alheia()
{
    BasePagamentos base = empresa(599999990, "100000002");
    base.paramApl = std::nullopt;
    return base;
}

// A and A2 share NIF 501234560, so a batch over both gives one line and one file listing "EMPA,
// EMPA2". B's NIF is given as text, and the others' as integers.
const BasePagamentos A = empresa(501234560, "100000002");
const BasePagamentos A2 = empresa(501234560, "300000006");
const BasePagamentos B = empresa("509999999", "200000004");
const BasePagamentos C = empresa(500000000, "400000008");

// What a line of the batch says of a company.
struct Linha {
    // First part of the line. It is "(sem NIF)" for a database whose company could not be read.
    QString nif;
    // Expected second part, joined with ", " in the order the batch prints the databases.
    QStringList bases;
    QString razao;        // empty: declared; "NÃO DECLARADA: ..." whole; else after "FALHOU: " ("*": any)
    QString avisos = {};  // declared: the kinds of its warnings, after "AVISOS: "
};

// A held line is one the batch did not declare because another database failed, as in the EMPX
// case. verificarCaso counts it neither as declared nor as failed.
bool retida(const Linha& linha)
{
    return linha.razao.startsWith(QStringLiteral("NÃO DECLARADA"));
}

struct CasoLote {
    // Passed to SCOPED_TRACE, so a failing check names its case.
    const char* nome;
    QList<std::pair<QString, BasePagamentos>> bases;  // listed by the server in name order
    QStringList argumentos;                           // besides the server, the year and the folder
    // Expected company lines, in output order, before the closing tally.
    QList<Linha> linhas;
    // Database names the batch must report as not belonging to this program, in the order given.
    QStringList ignoradas;
    // Exit status expected from the one-connection run, from the eight-connection rerun and, when
    // antes is set, from the first run.
    int estado;
    // The folder holds a first run's files, of other data, which this run replaces.
    std::optional<QList<std::pair<QString, BasePagamentos>>> antes = std::nullopt;
    QString erros = {};  // part of standard error
};

// Every case is run twice, once for each server type, and each run rebuilds the server folder from
// its own bases.
const CasoLote Casos[] = {
    // Employee 2 of each is one person: declared twice, which the line says.
    {"duas bases de dados de uma empresa",
     {{"EMPA", A}, {"EMPA2", A2}, {"EMPB", B}},
     {},
     {{"501234560", {"EMPA", "EMPA2"}, {}, "NIF em mais de um registo J02"}, {"509999999", {"EMPB"}, {}}},
     {},
     SaidaEscrito},
    {"valores que não coincidem",
     {{"EMPA", A},
      {"EMPA2", com(A2, [](BasePagamentos& b) { b.empresa[0].nifToc = "111111111"; })},
      {"EMPB", B}},
     {},
     {{"501234560", {"EMPA", "EMPA2"}, "valores diferentes nas bases de dados"}, {"509999999", {"EMPB"}, {}}},
     {},
     SaidaFalha},
    {"um valor em falta",
     {{"EMPB", com(B, [](BasePagamentos& b) { b.empresa[0].repfin = ""; })}, {"EMPC", C}},
     {},
     {{"509999999", {"EMPB"}, "falta Repartição de Finanças"}, {"500000000", {"EMPC"}, {}}},
     {},
     SaidaFalha},
    {"NIF que não tem nove algarismos",
     {{"EMPA", A},
      {"EMPD", com(empresa("../5012", "700000003"),
                   [](BasePagamentos& b) {
                       // Declaring Empresa.NumContr as a nine-character text column lets the
                       // path-like "../5012" be stored as this company's NIF. The directory scan
                       // in verificarCaso then checks that it produced no file anywhere.
                       b.tipos = {{"Empresa.NumContr", "NVARCHAR(9)"}};
                   })}},
     {},
     {{"501234560", {"EMPA"}, {}}, {"../5012", {"EMPD"}, "NIF sem 9 algarismos"}},
     {},
     SaidaFalha},
    {"empresa cujos dados falham entre empresas boas",
     {{"EMPA", A},
      {"EMPB", com(B,
                   [](BasePagamentos& b) {
                       // Adds a second employee numbered "2", so EMPB has two func1 rows with the
                       // same number. Only EMPB fails; EMPA and EMPC are still written.
                       b.func1.append(LinhaFunc1{"2", "299999992"});
                   })},
      {"EMPC", C}},
     {},
     {{"501234560", {"EMPA"}, {}}, {"509999999", {"EMPB"}, "dados inválidos"}, {"500000000", {"EMPC"}, {}}},
     {},
     SaidaFalha},
    {"base de dados danificada antes de se saber a empresa",
     {{"EMPA", A}, {"EMPX", BasePagamentos()}, {"EMPB", B}},
     {},
     {{"501234560", {"EMPA"}, "NÃO DECLARADA: por causa da base de dados EMPX"},
      {"509999999", {"EMPB"}, "NÃO DECLARADA: por causa da base de dados EMPX"},
      {"(sem NIF)", {"EMPX"}, "*"}},
     {},
     SaidaFalha,
     std::nullopt,
     "para declarar as outras empresas sem ela, acrescente --excluir \"EMPX\" ao comando."},
    {"base de dados deixada de fora",
     {{"EMPA", A}, {"EMPX", BasePagamentos()}, {"EMPB", B}},
     {"--excluir", "EMPX"},
     {{"501234560", {"EMPA"}, {}}, {"509999999", {"EMPB"}, {}}},
     {},
     SaidaEscrito},
    {"um nome com um branco à frente é outra base de dados",
     {{"EMPA", A}, {" EMPA", C}},
     {},
     {{"500000000", {" EMPA"}, {}}, {"501234560", {"EMPA"}, {}}},
     {},
     SaidaEscrito},
    {"base de dados de outra aplicação",
     {{"EMPA", A}, {"OUTRA", alheia()}},
     {},
     {{"501234560", {"EMPA"}, {}}},
     {"OUTRA"},
     SaidaEscrito},
    {"estrito com um NIF que não passa",
     {{"EMPA", A}, {"EMPB", empresa("509999999", "200000001")}},
     {"--estrito"},
     {{"501234560", {"EMPA"}, {}}, {"509999999", {"EMPB"}, "NIF inválido"}},
     {},
     SaidaFalha},
    {"sem --estrito, um NIF que não passa e um NIF em dois registos são avisos na linha",
     {{"EMPA", A},
      {"EMPB", com(empresa("509999999", "200000001"),
                   [](BasePagamentos& b) {
                       // Employee 3 gets employee 2's NIF 600000001 and a movement. This gives the
                       // duplicate-NIF warning, while employee 1's 200000001 gives "NIF inválido".
                       b.func1.append(LinhaFunc1{"3", "600000001"});
                       b.mov.append({2024, "3", "001", "5.00"});
                   })}},
     {},
     {{"501234560", {"EMPA"}, {}},
      {"509999999", {"EMPB"}, {}, "NIF inválido, NIF em mais de um registo J02"}},
     {},
     SaidaEscrito},
    {"um valor NULL no registo da empresa é nomeado como um valor vazio",
     {{"EMPB", com(B, [](BasePagamentos& b) { b.empresa[0].nifToc = QVariant(); })}, {"EMPC", C}},
     {},
     {{"509999999", {"EMPB"}, "falta NIF do TOC"}, {"500000000", {"EMPC"}, {}}},
     {},
     SaidaFalha},
    {"só as bases de dados escolhidas, pela ordem dada",
     {{"EMPA", A}, {"EMPB", B}, {"EMPC", C}, {"OUTRA", alheia()}},
     {"--base-dados", "EMPC", "--base-dados", "EMPA"},
     {{"500000000", {"EMPC"}, {}}, {"501234560", {"EMPA"}, {}}},
     {},
     SaidaEscrito},
    {"uma segunda execução substitui a primeira",
     {{"EMPA", A}, {"EMPB", B}},
     {},
     {{"501234560", {"EMPA"}, {}}, {"509999999", {"EMPB"}, {}}},
     {},
     SaidaEscrito,
     QList<std::pair<QString, BasePagamentos>>{{"EMPA", empresa(501234560, "100000002", "1.00")},
                                               {"EMPB", empresa("509999999", "200000004", "2.00")}}},
    {"nenhuma base de dados é desta aplicação", {{"OUTRA", alheia()}}, {}, {}, {"OUTRA"}, SaidaNenhumaValida},
};

// A server of companies a test can fill, and what it takes to reach it.
class ServidorLote {
public:
    virtual ~ServidorLote() = default;
    // Folder where criar writes the .db files this server serves. verificarCaso rebuilds it for
    // each case.
    virtual QString pasta() const = 0;
    virtual QStringList argumentos() const = 0;  // --servidor and the login
    // The environment for every run. The SQLite server passes no password; the TDS server passes
    // "pw", the password it was started with.
    virtual AmbienteCli ambiente() const = 0;
};

// The "sqlite:" prefix plus the folder is the --servidor value, so runs read the .db files in
// pasta_ directly. relogio_ is a reference, so the clock must outlive this object; the fixture's
// clock does.
class ServidorSqlite final : public ServidorLote {
public:
    explicit ServidorSqlite(const QString& pasta, const Relogio& relogio) : pasta_(pasta), relogio_(relogio)
    {
    }
    QString pasta() const override { return pasta_; }
    QStringList argumentos() const override { return {"--servidor", "sqlite:" + pasta_}; }
    AmbienteCli ambiente() const override { return AmbienteCli{pasta_, std::nullopt, &relogio_}; }

private:
    QString pasta_;
    const Relogio& relogio_;
};

class ServidorTdsLote final : public ServidorLote {
public:
    // Starts a ServidorTds over the folder with login "gabinete" and password "pw" on 127.0.0.1.
    // avarias is passed through so a test can make the server fail on purpose, as the fault test
    // does.
    ServidorTdsLote(const QString& pasta, const Relogio& relogio, const QStringList& avarias = {})
        : pasta_(pasta), relogio_(relogio)
    {
        QString erro;
        servidor_ = ServidorTds::iniciar(pasta, "gabinete", "pw", &erro, "127.0.0.1", avarias);
        // A failed start is recorded without stopping the test. argumentos then gives an empty
        // --servidor value instead of dereferencing a null pointer.
        EXPECT_TRUE(servidor_) << erro.toStdString();
    }
    QString pasta() const override { return pasta_; }
    QStringList argumentos() const override
    {
        return {"--servidor", servidor_ ? servidor_->nomeServidor() : QString(), "--utilizador", "gabinete"};
    }
    AmbienteCli ambiente() const override { return AmbienteCli{pasta_, QString("pw"), &relogio_}; }

private:
    QString pasta_;
    const Relogio& relogio_;
    // Owned by this object, so the fault test's loop gets a new server, with its own fault, on
    // each pass.
    std::unique_ptr<ServidorTds> servidor_;
};

// Rebuilds the server folder from scratch. Removing it first keeps databases from an earlier case,
// or from a case's antes run, out of the listing the batch reads.
void criar(const QString& pasta, const QList<std::pair<QString, BasePagamentos>>& bases)
{
    QDir(pasta).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(pasta));
    for (const auto& [nome, base] : bases) {
        // The database name plus ".db" names the file, so " EMPA", with its leading blank, is a
        // separate file from "EMPA".
        const QString caminho = pasta + "/" + nome + ".db";
        // A default-constructed BasePagamentos, as used for EMPX, has no company or employee rows.
        // It is written as 4096 'x' bytes so that opening it as a database fails.
        if (base.empresa.isEmpty() && base.func1.isEmpty()) {
            // Not a database at all.
            QFile danificada(caminho);
            ASSERT_TRUE(danificada.open(QIODevice::WriteOnly));
            danificada.write(QByteArray(4096, 'x'));
            continue;
        }
        const Estado criada = criarBasePagamentos(caminho, base);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    }
}

class ComandoLoteTeste : public ::testing::Test {
protected:
    // Output folder of the batch inside the temporary directory. verificarCaso removes it before
    // each case, so its listing shows only that case's files.
    QString declaracoes() const { return dir.filePath("declaracoes"); }
    // Every run passes --ano 2024, so a declared company's file is always
    // "modelo10-2024-<nif>.txt" here.
    QString ficheiro(const QString& nif) const { return declaracoes() + "/modelo10-2024-" + nif + ".txt"; }

    // Adds "lote", the server options, --ano 2024 and the output folder before the case's own
    // arguments.
    ExecucaoCli lote(const ServidorLote& servidor, const QStringList& resto)
    {
        return executarCli(QStringList{"lote"} + servidor.argumentos() +
                               QStringList{"--ano", "2024", "--pasta", declaracoes()} + resto,
                           servidor.ambiente());
    }

    // What the single run writes with those databases and the company's values given.
    QByteArray declaracaoUnica(const ServidorLote& servidor, const Linha& linha)
    {
        const QString f = dir.filePath("unica.txt");
        // Removes the previous output, so a run that writes nothing cannot pass by returning an
        // older file's bytes.
        QFile::remove(f);
        QStringList argumentos =
            servidor.argumentos() + QStringList{"--ano",     "2024",    "--ficheiro",      f,
                                                "--nif",     linha.nif, "--rep-financas",  RepFinancas,
                                                "--nif-toc", Toc,       "--nif-rep-legal", RepLegal};
        for (const QString& base : linha.bases) argumentos << "--base-dados" << base;
        const ExecucaoCli r = executarCli(argumentos, servidor.ambiente());
        EXPECT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
        return lerFicheiro(f);
    }

    // For one case: optionally leaves an older run's files, builds the databases, and runs the
    // batch with one connection. It then checks each line, its file or its error heading, the
    // ignored list, the tally, the excluded list and what lies in the folders. Finally it reruns
    // with eight connections and requires the same output and files.
    void verificarCaso(const ServidorLote& servidor, const CasoLote& caso)
    {
        SCOPED_TRACE(caso.nome);
        QDir(declaracoes()).removeRecursively();
        // The first run uses other data, for example income 1.00 instead of 1000.00. The byte
        // comparison further down then fails if the second run leaves an old file in place.
        if (caso.antes) {
            criar(servidor.pasta(), *caso.antes);
            ASSERT_EQ(lote(servidor, caso.argumentos).estado, caso.estado);
        }
        criar(servidor.pasta(), caso.bases);

        // One connection gives the reference output. The rerun with eight, after the line checks,
        // must reproduce it exactly.
        const ExecucaoCli r = lote(servidor, caso.argumentos + QStringList{"--ligacoes", "1"});
        EXPECT_EQ(r.estado, caso.estado) << r.erros.toStdString();
        const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
        // One line per expected company plus the tally, which must be the last line. Lines such as
        // the ignored list may come between them.
        ASSERT_GE(linhas.size(), caso.linhas.size() + 1) << r.saida.toStdString();
        QStringList escritos;
        for (qsizetype i = 0; i < caso.linhas.size(); ++i) {
            const Linha& esperada = caso.linhas[i];
            SCOPED_TRACE(esperada.nif.toStdString());
            // A line is split on " | " into the NIF, the databases, and then either a failure
            // reason or the file path, followed by "AVISOS: ..." if there are warnings.
            const QStringList partes = linhas[i].split(" | ");
            ASSERT_GE(partes.size(), 3) << linhas[i].toStdString();
            EXPECT_EQ(partes[0], esperada.nif);
            EXPECT_EQ(partes[1], esperada.bases.join(", "));
            if (retida(esperada)) {
                EXPECT_EQ(partes.size(), 3);
                EXPECT_EQ(partes[2], esperada.razao);
            } else if (!esperada.razao.isEmpty()) {
                EXPECT_EQ(partes.size(), 3);
                // For example, an expected reason of "valores diferentes nas bases de dados" must
                // read "FALHOU: valores diferentes nas bases de dados". A reason of "*" accepts
                // any text, as long as it starts with "FALHOU: ".
                EXPECT_EQ(partes[2], esperada.razao == "*" ? partes[2] : "FALHOU: " + esperada.razao);
                EXPECT_TRUE(partes[2].startsWith("FALHOU: "));
            }
            if (!esperada.razao.isEmpty()) {
                // Its whole message on standard error, under its name.
                EXPECT_TRUE(
                    contem(r.erros, esperada.nif == "(sem NIF)"
                                        ? "Base de dados " + esperada.bases.join(", ") + ":\n"
                                        : "NIF " + esperada.nif + " (" + esperada.bases.join(", ") + "):\n"));
                // A line that was not declared has no file to check.
                continue;
            }
            const QString caminho = ficheiro(esperada.nif);
            // The warnings after the file: the line must not read as a clean one.
            EXPECT_EQ(partes.last(), esperada.avisos.isEmpty() ? QDir::toNativeSeparators(caminho)
                                                               : "AVISOS: " + esperada.avisos);
            EXPECT_EQ(partes[partes.size() - (esperada.avisos.isEmpty() ? 1 : 2)],
                      QDir::toNativeSeparators(caminho));
            // declaracaoUnica also requires the single run to exit with SaidaEscrito.
            EXPECT_EQ(lerFicheiro(caminho), declaracaoUnica(servidor, esperada));
            // Collected for the comparison with the folder listing below.
            escritos.append(QFileInfo(caminho).fileName());
        }
        // The server's own databases (the stand-in lists them first, and
        // refuses the login in model, as SQL Server does one that is not an
        // administrator) are never asked.
        const QStringList& ignoradas = caso.ignoradas;
        if (!ignoradas.isEmpty()) {
            // The wording takes the singular for exactly one ignored database and the plural for
            // more.
            EXPECT_TRUE(r.saida.contains("Bases de dados ignoradas: " + ignoradas.join(", ") +
                                         (ignoradas.size() == 1
                                              ? " (não é uma base de dados de salários deste programa)\n"
                                              : " (não são bases de dados de salários deste programa)\n")))
                << r.saida.toStdString();
        }
        qsizetype declaradas = 0;
        qsizetype falharam = 0;
        qsizetype comAvisos = 0;
        // Recomputes the tally from the expected lines. A line is declared when it has no reason,
        // failed when it has a reason and is not held, and has warnings when avisos is set.
        for (const Linha& l : caso.linhas) {
            declaradas += l.razao.isEmpty() ? 1 : 0;
            falharam += l.razao.isEmpty() || retida(l) ? 0 : 1;
            comAvisos += l.avisos.isEmpty() ? 0 : 1;
        }
        // Each count in the singular for one.
        const auto quantos = [](qsizetype n, const char* um, const char* varios) {
            return QString::number(n) + " " + (n == 1 ? um : varios);
        };
        // For the warnings case this builds "2 empresas declaradas, 1 com avisos, 0 falharam, 0
        // bases de dados ignoradas". For the EMPX case it builds "0 empresas declaradas, 1 falhou,
        // 0 bases de dados ignoradas", because the held lines are not counted.
        QStringList contagem{quantos(declaradas, "empresa declarada", "empresas declaradas")};
        // Only added when at least one declared line has warnings, and it has no singular form.
        if (comAvisos > 0) contagem.append(QString::number(comAvisos) + " com avisos");
        contagem.append(quantos(falharam, "falhou", "falharam"));
        contagem.append(quantos(ignoradas.size(), "base de dados ignorada", "bases de dados ignoradas"));
        // startsWith leaves room for anything the tally line adds after the counts.
        EXPECT_TRUE(linhas.last().startsWith(contagem.join(", "))) << linhas.last().toStdString();
        // Most cases leave erros empty, which any text contains, so in practice only the EMPX case
        // checks its hint here.
        EXPECT_TRUE(r.erros.contains(caso.erros)) << r.erros.toStdString();
        // The excluded list must appear exactly when the case passes --excluir. Only the case that
        // excludes EMPX does, so the name is fixed.
        EXPECT_EQ(r.saida.contains("Bases de dados deixadas de fora (--excluir): EMPX\n"),
                  caso.argumentos.contains("--excluir"));
        // Nothing but the declarations written, and no lock left.
        escritos.sort();
        QStringList naPasta = QDir(declaracoes()).entryList(QDir::Files | QDir::Hidden | QDir::System);
        EXPECT_EQ(naPasta, escritos);
        // A tax number never takes a path anywhere else.
        for (const QString& nome : QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot))
            EXPECT_TRUE(QStringList({"declaracoes", "servidor", "unica.txt"}).contains(nome))
                << nome.toStdString();

        // Eight at a time: the same lines, the same files.
        QMap<QString, QByteArray> ficheiros;
        // The files are read before the rerun, which overwrites them.
        for (const QString& nome : escritos) ficheiros[nome] = lerFicheiro(declaracoes() + "/" + nome);
        // Connections read the databases at the same time, so identical output shows that line
        // order does not depend on which database finishes first.
        const ExecucaoCli oito = lote(servidor, caso.argumentos + QStringList{"--ligacoes", "8"});
        EXPECT_EQ(oito.estado, r.estado);
        EXPECT_EQ(oito.saida, r.saida);
        EXPECT_EQ(oito.erros, r.erros);
        for (const QString& nome : escritos)
            EXPECT_EQ(lerFicheiro(declaracoes() + "/" + nome), ficheiros[nome]);
    }

    // Each test gets a new fixture, so each test starts with an empty temporary directory.
    QTemporaryDir dir;
    // Shared by every server and every run, so the report's date and anything else the clock sets
    // do not change between runs and the outputs can be compared.
    RelogioFixo relogio;
};

// Each company into its own file, the same bytes as the single run of its
// databases with its values; a company that fails writes nothing and the
// others go on.
TEST_F(ComandoLoteTeste, CasosPeloMotorEmbutido)
{
    // "servidor" is one of the three names the directory scan in verificarCaso allows.
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    for (const CasoLote& caso : Casos) verificarCaso(servidor, caso);
}

TEST_F(ComandoLoteTeste, CasosPeloServidorSqlServer)
{
    // The folder is made before the server is started over it, because criar only fills it later,
    // case by case.
    ASSERT_TRUE(QDir().mkpath(dir.filePath("servidor")));
    const ServidorTdsLote servidor(dir.filePath("servidor"), relogio);
    for (const CasoLote& caso : Casos) verificarCaso(servidor, caso);
}

TEST_F(ComandoLoteTeste, ComandosEValoresRecusados)
{
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    // One database, so each --excluir value is compared with the one name the server lists, EMPA.
    criar(servidor.pasta(), {{"EMPA", A}});
    {
        // An ordinary file, used below as a --pasta value that is not a folder.
        QFile ficheiroComum(dir.filePath("notas.txt"));
        ASSERT_TRUE(ficheiroComum.open(QIODevice::WriteOnly));
    }
    // base has neither --ano nor --pasta, so cases can leave one out. comum has both.
    const QStringList base = QStringList{"lote"} + servidor.argumentos();
    const QStringList comum = base + QStringList{"--ano", "2024", "--pasta", declaracoes()};
    struct Caso {
        QStringList argumentos;
        QString erros;
    };
    // As the expected messages show, "empa " with a trailing blank is reported as "empa" and
    // clashes with EMPA in --base-dados, while --excluir on its own must match the listed name
    // exactly.
    const Caso casos[] = {
        {base + QStringList{"--pasta", declaracoes()},
         "Valor inválido!\nIndique o ano da declaração com --ano, de 2010 a 2099.\n"},
        {base + QStringList{"--ano", "2024"}, "Indique com --pasta a pasta onde gravar as declarações.\n"},
        {comum + QStringList{"--ligacoes", "0"},
         "O valor de --ligacoes não é válido: indique um número de 1 a 16.\n"},
        {comum + QStringList{"--ligacoes", "17"},
         "O valor de --ligacoes não é válido: indique um número de 1 a 16.\n"},
        {comum + QStringList{"--ligacoes", "4a"},
         "O valor de --ligacoes não é válido: indique um número de 1 a 16.\n"},
        // A blank in a number is a slip, as it is in the year.
        {comum + QStringList{"--ligacoes", " 4"},
         "O valor de --ligacoes não é válido: indique um número de 1 a 16.\n"},
        {comum + QStringList{"--tempo-limite", "60 "},
         "O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a 3600.\n"},
        // What is left out is what the server lists, exactly: nothing by a guess.
        {comum + QStringList{"--excluir", "NENHUMA"},
         "O servidor não tem a base de dados \"NENHUMA\" indicada em --excluir.\n"},
        {comum + QStringList{"--excluir", "empa"},
         "O servidor não tem a base de dados \"empa\" indicada em --excluir. Indique o nome como o servidor "
         "o "
         "mostra: \"EMPA\".\n"},
        {comum + QStringList{"--excluir", "EMPA", "--excluir", "EMPA"},
         "A base de dados EMPA foi indicada mais de uma vez em --excluir.\n"},
        {comum + QStringList{"--base-dados", "EMPA", "--excluir", "empa "},
         "A base de dados empa foi indicada em --base-dados e em --excluir: indique-a só numa delas.\n"},
        {comum + QStringList{"--excluir", ""}, "A opção --excluir foi indicada sem valor.\n"},
        {comum + QStringList{"--base-dados", "EMPA", "--base-dados", "empa "},
         "A base de dados empa foi indicada mais de uma vez: os seus funcionários seriam declarados em "
         "duplicado.\n"},
        {comum + QStringList{"--tempo-limite", "0"},
         "O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a 3600.\n"},
        {comum + QStringList{"--resumo", dir.filePath("resumo.txt")},
         "O resumo (--resumo) deve ser um ficheiro .pdf ou .csv: " +
             QDir::toNativeSeparators(dir.filePath("resumo.txt")) + ".\n"},
        {comum + QStringList{"--ligacoes", "2", "--ligacoes", "3"},
         "A opção --ligacoes foi indicada mais de uma vez.\nVeja modelo10-cli lote --help.\n"},
        {base + QStringList{"--ano", "2024", "--pasta", ""}, "A opção --pasta foi indicada sem valor.\n"},
        {comum + QStringList{"--ficheiro", "x.txt"},
         "Opção desconhecida: --ficheiro.\nVeja modelo10-cli lote --help.\n"},
        {base + QStringList{"--ano", "2024", "--pasta", dir.filePath("notas.txt")},
         QDir::toNativeSeparators(dir.filePath("notas.txt")) +
             " não é uma pasta: indique com --pasta a pasta das declarações.\n"},
        {base + QStringList{"--ano", "2024", "--pasta", dir.filePath("falta/declaracoes")},
         "A pasta " + QDir::toNativeSeparators(dir.filePath("falta/declaracoes")) +
             " não existe, nem a pasta " + QDir::toNativeSeparators(dir.filePath("falta")) +
             " onde seria criada.\n"},
    };
    // Every refusal exits with SaidaUtilizacao, gives exactly the expected text on standard error,
    // and prints nothing on standard output.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
        const ExecucaoCli r = executarCli(caso.argumentos, servidor.ambiente());
        EXPECT_EQ(r.estado, SaidaUtilizacao);
        EXPECT_EQ(r.erros, caso.erros);
        EXPECT_TRUE(r.saida.isEmpty());
    }
    // No refused run has created the output folder or the "falta" folder.
    EXPECT_FALSE(QFileInfo::exists(declaracoes()));
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("falta")));

    // Help exits with SaidaEscrito and must mention the main options, the second Ctrl-C and the
    // meaning of exit status 3.
    const ExecucaoCli ajuda = executarCli({"lote", "--help"}, servidor.ambiente());
    EXPECT_EQ(ajuda.estado, SaidaEscrito);
    for (const char* parte : {"Utilização: modelo10-cli lote --ano AAAA --pasta PASTA", "--ligacoes N",
                              "--excluir NOME", "Um segundo Ctrl-C", "3  pelo menos uma empresa falhou"})
        EXPECT_TRUE(contem(ajuda.saida, QString::fromUtf8(parte)));
}

// The folder and the report are judged before any database is read: a
// folder that takes no file stops the batch at once, saying why; a report
// inside the folder the batch makes, or an empty file, is taken.
TEST_F(ComandoLoteTeste, PastaEResumoJulgadosAntesDeSeLerUmaBase)
{
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    criar(servidor.pasta(), {{"EMPA", A}, {"EMPB", B}});

    // The folder does not exist yet and the report path lies inside it. The batch must make the
    // folder and then write the report there.
    const QString nova = dir.filePath("novas");
    const ExecucaoCli dentro =
        executarCli(QStringList{"lote"} + servidor.argumentos() +
                        QStringList{"--ano", "2024", "--pasta", nova, "--resumo", nova + "/lote.csv"},
                    servidor.ambiente());
    EXPECT_EQ(dentro.estado, SaidaEscrito) << dentro.erros.toStdString();
    EXPECT_TRUE(
        lerFicheiro(nova + "/lote.csv").startsWith("\xEF\xBB\xBFModelo 10 \xE2\x80\x93 resumo do lote"));

    // An existing empty file at the report path is overwritten with a report.
    const QString vazio = dir.filePath("vazio.csv");
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const ExecucaoCli substituido = lote(servidor, {"--resumo", vazio});
    EXPECT_EQ(substituido.estado, SaidaEscrito) << substituido.erros.toStdString();
    EXPECT_TRUE(lerFicheiro(vazio).startsWith("\xEF\xBB\xBFModelo 10 \xE2\x80\x93 resumo do lote"));

    // Where the folder cannot be made, the system's reason.
    const QString comprida = dir.filePath(QString(300, u'x'));
    const ExecucaoCli longa = executarCli(
        QStringList{"lote"} + servidor.argumentos() + QStringList{"--ano", "2024", "--pasta", comprida},
        servidor.ambiente());
    EXPECT_EQ(longa.estado, SaidaFalha);
    const QString prefixo = "Não foi possível criar a pasta " + QDir::toNativeSeparators(comprida) + ": ";
    EXPECT_TRUE(longa.erros.startsWith(prefixo)) << longa.erros.toStdString();
    // More than two characters after the prefix means that a real reason follows ": ".
    EXPECT_GT(longa.erros.size(), prefixo.size() + 2);
    EXPECT_FALSE(longa.erros.contains("não indicou o motivo")) << longa.erros.toStdString();

#ifndef Q_OS_WIN
    // Read-only: found at once, not once every database is read.
    QDir(declaracoes()).removeRecursively();
    ASSERT_TRUE(QDir().mkpath(declaracoes()));
    // Owner read and execute only, so the folder can be listed but not written to.
    QFile::setPermissions(declaracoes(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    AmbienteCli ambiente = servidor.ambiente();
    // Set so that progress would go to standard error. The exact comparison at the end then shows
    // the refusal came before any progress was printed.
    ambiente.errosNoTerminal = true;
    const ExecucaoCli soLeitura = executarCli(
        QStringList{"lote"} + servidor.argumentos() +
            QStringList{"--ano", "2024", "--pasta", declaracoes(), "--resumo", dir.filePath("r.csv")},
        ambiente);
    // Write permission is restored right after the run, before any check, so the folder can be
    // emptied and the temporary directory removed.
    QFile::setPermissions(declaracoes(),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(soLeitura.estado, SaidaFalha);
    EXPECT_EQ(soLeitura.erros, QStringLiteral("As declarações não podem ser gravadas: a pasta \"%1\" é só de "
                                              "leitura.\nNenhum ficheiro foi gravado.\n")
                                   .arg(declaracoes()));
    EXPECT_TRUE(soLeitura.saida.isEmpty());
    EXPECT_TRUE(QDir(declaracoes()).isEmpty());
    // The report path lies outside the folder, but no report is written either.
    EXPECT_FALSE(QFile::exists(dir.filePath("r.csv")));
#endif
}

// The server fails in the middle of one company while others are read at
// the same time (the connection lost, no answer within the time limit, an
// answer no client can read, an error after which it goes on with the
// request or one that ends it): that company fails with the single run's
// message and keeps its previous file; the others are written.
TEST_F(ComandoLoteTeste, ServidorQueFalhaAMeioDeUmaEmpresaSoFazFalharEssa)
{
    const QString pasta = dir.filePath("servidor");
    // Only EMPB has an employee 7, so only its reading meets the fault, at the
    // third query of the request that carries EMPB's movement queries.
    criar(pasta, {{"EMPA", A},
                  {"EMPB", com(B,
                               [](BasePagamentos& b) {
                                   b.func1.append(LinhaFunc1{"7", "700000003"});
                                   b.mov.append({2024, "7", "001", "10.00"});
                               })},
                  {"EMPC", C}});
    // Each fault option with the short reason expected on EMPB's line. "--falhar-em" and
    // "--abortar-em" both give "erro da base de dados".
    const std::pair<const char*, const char*> casos[] = {
        {"--fechar-em", "ligação perdida"},        {"--silencio-em", "tempo limite esgotado"},
        {"--ilegivel-em", "resposta ilegível"},    {"--falhar-em", "erro da base de dados"},
        {"--abortar-em", "erro da base de dados"},
    };
    for (const auto& [avaria, razao] : casos) {
        SCOPED_TRACE(avaria);
        // EMPB's file is rebuilt on each pass from declaracaoAnterior, so the check further down
        // shows that the failed company left its file as it was.
        QDir(declaracoes()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(declaracoes()));
        {
            QFile anterior(ficheiro("509999999"));
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
            anterior.write(declaracaoAnterior());
        }
        // The fault is set to trigger on the text "NFunc ='7'".
        const ServidorTdsLote servidor(pasta, relogio, {avaria, "NFunc ='7'"});
        // A two-second time limit keeps the silence fault short. Three connections let the three
        // companies be read at the same time.
        const ExecucaoCli r = lote(servidor, {"--tempo-limite", "2", "--ligacoes", "3"});
        EXPECT_EQ(r.estado, SaidaFalha) << r.erros.toStdString();
        const QStringList linhas = r.saida.split('\n', Qt::SkipEmptyParts);
        ASSERT_GE(linhas.size(), 4) << r.saida.toStdString();
        EXPECT_TRUE(linhas[0].startsWith("501234560 | EMPA | ")) << linhas[0].toStdString();
        // EMPB's line is exactly its failure with the short reason, and has no file part.
        EXPECT_EQ(linhas[1], "509999999 | EMPB | FALHOU: " + QString::fromUtf8(razao));
        EXPECT_TRUE(linhas[2].startsWith("500000000 | EMPC | ")) << linhas[2].toStdString();
        EXPECT_TRUE(linhas.last().startsWith("2 empresas declaradas, 1 falhou, 0 bases de dados ignoradas"))
            << linhas.last().toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro("509999999")), declaracaoAnterior());
        // The other companies' files are compared with single runs through the same faulty server,
        // which still succeed because only EMPB has employee 7.
        for (const Linha& boa : {Linha{"501234560", {"EMPA"}, {}}, Linha{"500000000", {"EMPC"}, {}}})
            EXPECT_EQ(lerFicheiro(ficheiro(boa.nif)), declaracaoUnica(servidor, boa));

        // Its whole message is what the single run of that database says.
        const QString unica = dir.filePath("unica.txt");
        // The single run over EMPB alone meets the same fault. The second line of its standard
        // error is taken as the explanation.
        const ExecucaoCli so =
            executarCli(servidor.argumentos() + QStringList{"--tempo-limite", "2", "--ano", "2024",
                                                            "--ficheiro", unica, "--base-dados", "EMPB"},
                        servidor.ambiente());
        EXPECT_EQ(so.estado, SaidaFalha);
        const QString explicacao = so.erros.section(u'\n', 1, 1);
        EXPECT_TRUE(explicacao.contains("EMPB")) << so.erros.toStdString();
        EXPECT_TRUE(contem(r.erros, "NIF 509999999 (EMPB):\n"));
        EXPECT_TRUE(contem(r.erros, explicacao));
        // Exactly three files remain, EMPB's being the older one, so the failed company left no
        // partial or temporary file.
        EXPECT_EQ(QDir(declaracoes()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  (QStringList{"modelo10-2024-500000000.txt", "modelo10-2024-501234560.txt",
                               "modelo10-2024-509999999.txt"}));
    }
}

// The report: one line per company and the totals of those written; its
// path is judged before anything is read.
TEST_F(ComandoLoteTeste, ResumoDoLote)
{
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    // EMPB has an empty NIF do TOC and so fails, and OUTRA is ignored. The report therefore covers
    // every kind of line.
    criar(servidor.pasta(), {{"EMPA", A},
                             {"EMPB", com(B, [](BasePagamentos& b) { b.empresa[0].nifToc = ""; })},
                             {"EMPC", C},
                             {"OUTRA", alheia()}});
    const QString resumo = dir.filePath("lote.csv");
    {
        QFile doUtilizador(resumo);
        ASSERT_TRUE(doUtilizador.open(QIODevice::WriteOnly));
        // A file at the report path that this program did not write. The batch must refuse it
        // before declaring anything, and leave it unchanged.
        doUtilizador.write("NIF;Nome\r\n");
    }
    const ExecucaoCli recusado = lote(servidor, {"--resumo", resumo});
    EXPECT_EQ(recusado.estado, SaidaFalha);
    EXPECT_TRUE(contem(recusado.erros, "Nenhum ficheiro foi gravado."));
    EXPECT_FALSE(QFileInfo::exists(declaracoes()));
    EXPECT_EQ(lerFicheiro(resumo), QByteArray("NIF;Nome\r\n"));

    ASSERT_TRUE(QFile::remove(resumo));
    const ExecucaoCli r = lote(servidor, {"--resumo", resumo});
    // The exit status is SaidaFalha because EMPB failed, yet the report is written and its path
    // ends standard output.
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.saida.endsWith("Resumo do lote: " + QDir::toNativeSeparators(resumo) + "\n"));
    const QString csv = QString::fromUtf8(lerFicheiro(resumo));
    // The report's lines end with "\r\n". EMPB's message contains a newline, so its field is
    // quoted and the check matches the quoted text as one line of the split.
    const QStringList linhas = csv.split("\r\n");
    // EMPA and EMPC hold the same movements, so their rows are identical and the totals are twice
    // theirs: 4 employees, 6001,00, 200,00 and -0,01.
    for (const QString& esperada : {
             QString("\uFEFFModelo 10 – resumo do lote"),
             QString("Ano;2024"),
             QString("Data;14/03/2025"),
             "Pasta;" + QDir::toNativeSeparators(declaracoes()),
             QString("Resultado;2 empresas declaradas, 1 falhou, 1 base de dados ignorada;com falhas"),
             QString("Bases de dados ignoradas;OUTRA (não é uma base de dados de salários deste programa)"),
             QString("NIF;Bases de dados;Funcionários;Rendimentos;Retenções de IRS;Contribuições;Quotizações "
                     "sindicais;Ficheiro ou falha;Avisos;Mensagem"),
             QString("501234560;EMPA;2;3000,50;100,00;0,00;-0,005;modelo10-2024-501234560.txt;;"),
             // Why it failed, in a few words and whole.
             QString("509999999;EMPB;;;;;;FALHOU: falta NIF do TOC;;\"O registo da empresa da base de dados "
                     "EMPB (tabela Empresa, numreg 1) não tem NIF do TOC (coluna NifToc).\nNenhum ficheiro "
                     "foi gravado.\""),
             QString("500000000;EMPC;2;3000,50;100,00;0,00;-0,005;modelo10-2024-500000000.txt;;"),
             QString("Totais;;4;6001,00;200,00;0,00;-0,01;;;"),
         })
        EXPECT_TRUE(linhas.contains(esperada)) << esperada.toStdString() << "\n" << csv.toStdString();

    // Known again as a report of this program, and replaced.
    EXPECT_EQ(lote(servidor, {"--resumo", resumo}).estado, SaidaFalha);
    // The third run recognises its own report at the same path and rewrites it. The data and the
    // clock have not changed, so the content is the same.
    EXPECT_EQ(QString::fromUtf8(lerFicheiro(resumo)), csv);
}

// The server from the settings file, as the declaration takes it: a stored
// time limit that cannot be read stops the batch, unless one is given, and
// then the stored one is not even read.
TEST_F(ComandoLoteTeste, TempoLimiteDadoComoNaDeclaracao)
{
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    criar(servidor.pasta(), {{"EMPA", A}});
    AmbienteCli ambiente = servidor.ambiente();
    // Runs take their settings file from this folder.
    ambiente.pastaPrograma = dir.filePath("programa");
    ASSERT_TRUE(QDir().mkpath(ambiente.pastaPrograma));
    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(ambiente.pastaPrograma + "/Viduva10.zan");
    // The server and login are stored encoded with CodificadorTexto. The time limit is stored as
    // plain text that is not a number.
    ASSERT_TRUE(
        configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("sqlite:" + servidor.pasta()))
            .ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "UserName", CodificadorTexto::Codificar("")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", CodificadorTexto::Codificar("")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "TempoLimiteConsulta", "dois minutos").ok());

    // The first command is the single run and the second is the batch. Neither has --servidor, so
    // both take the server from the settings file.
    const QStringList comandos[] = {
        {"--ficheiro", dir.filePath("unica.txt"), "--base-dados", "EMPA", "--nif", "501234560",
         "--rep-financas", RepFinancas, "--nif-toc", Toc, "--nif-rep-legal", RepLegal},
        {"lote", "--pasta", declaracoes()},
    };
    for (const QStringList& comando : comandos) {
        SCOPED_TRACE(comando.first().toStdString());
        const QStringList argumentos = comando + QStringList{"--ano", "2024"};
        ExecucaoCli r = executarCli(argumentos, ambiente);
        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_TRUE(r.erros.contains("TempoLimiteConsulta")) << r.erros.toStdString();
        // Giving --tempo-limite lets each command succeed even though the stored value cannot be
        // read.
        r = executarCli(argumentos + QStringList{"--tempo-limite", "60"}, ambiente);
        EXPECT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    }
    // The batch file and the single-run file, both written in the loop above, must be identical.
    EXPECT_EQ(lerFicheiro(ficheiro("501234560")), lerFicheiro(dir.filePath("unica.txt")));
}

// A line rewritten in place while it runs, only where a person watches.
TEST_F(ComandoLoteTeste, ProgressoSoNumTerminal)
{
    const ServidorSqlite servidor(dir.filePath("servidor"), relogio);
    criar(servidor.pasta(), {{"EMPA", A}, {"EMPB", B}});
    // Same databases; only whether standard error is a terminal changes.
    for (const bool terminal : {false, true}) {
        AmbienteCli ambiente = servidor.ambiente();
        ambiente.errosNoTerminal = terminal;
        const ExecucaoCli r = executarCli(QStringList{"lote"} + servidor.argumentos() +
                                              QStringList{"--ano", "2024", "--pasta", declaracoes()},
                                          ambiente);
        EXPECT_EQ(r.estado, SaidaEscrito);
        if (!terminal) {
            // Without a terminal nothing is written to standard error on a successful run.
            EXPECT_TRUE(r.erros.isEmpty()) << r.erros.toStdString();
            continue;
        }
        // The databases are read at once: either may be counted first.
        for (const char* parte : {"\r[1/2] a verificar ", "[2/2] a verificar ", "a verificar EMPA…",
                                  "a verificar EMPB…", "[1/2] a declarar ", "[2/2] a declarar "})
            EXPECT_TRUE(contem(r.erros, QString::fromUtf8(parte)));
        // The line is cleared before the summary.
        EXPECT_TRUE(r.erros.endsWith(u'\r'));
        // The text between the last two carriage returns is only blanks, so the progress line was
        // overwritten with spaces before the final carriage return.
        EXPECT_TRUE(r.erros.section(u'\r', -2, -2).trimmed().isEmpty());
    }
}

}  // namespace
}  // namespace m10::teste
