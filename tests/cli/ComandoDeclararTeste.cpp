/*
 * Tests the declaration command, run in the same process through `executarCli` against a `sqlite:`
 * folder. `SetUp` fills that folder with four databases: EMPA with a half cent of union dues,
 * EMPB, OUTRA with no application record, and OUTRAPL, which has a company record and application
 * row of its own. The fixture's `executar` puts the server, year 2024 and output file first, and
 * each test adds databases and company parameters. The tests cover the printed summary and
 * warnings, company parameters filled in from the first database that passes its check, usage
 * refusals, year bounds, and the previous file kept when any database fails. They also cover the
 * server and password taken from the configuration file, and the help text.
 */
#include "cli/ExecutarCli.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/EmpresasTeste.h"
#include "support/PasswordIlegivel.h"

#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

namespace m10::teste {
namespace {

// EMPA with a fraction of a cent of union dues, which every total keeps.
BasePagamentos empresaAComFracao()
{
    // Starts from the EMPA data and adds one movement row.
    BasePagamentos base = empresaA();
    // The amount 0.0050 is what makes the union dues total 9,995 € in `DuasEmpresasComResumo`, so
    // totals must keep the third decimal.
    base.mov.append({2024, "2", "073", "0.0050"});
    return base;
}

class ComandoDeclararTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir(dir.path()).mkpath("servidor"));
        ASSERT_TRUE(QDir(dir.path()).mkpath("programa"));
        criar("EMPA", empresaAComFracao());
        criar("EMPB", empresaB());
        // OUTRA has no application parameters, and the tests expect it to be ignored as not being
        // a payroll database of this application.
        BasePagamentos outra;
        outra.paramApl = std::nullopt;
        criar("OUTRA", outra);
        // Another application's database with a company record of its own.
        BasePagamentos outraAplicacao = empresaB();
        // The company record differs from EMPA's in every field, so if any of its values reached
        // the declaration, the byte comparison in the parameters test would fail.
        outraAplicacao.empresa = {{599999990, "7777", "777777777", "888888888"}};
        // Its application row differs from the one the other databases carry, and the tests expect
        // OUTRAPL to be skipped when it is checked.
        outraAplicacao.paramApl = QList<LinhaParamApl>{{1, "2ABC0100"}};
        criar("OUTRAPL", outraAplicacao);
        // `ServidorDoFicheiroDeConfiguracao` writes its configuration file into this folder.
        ambiente.pastaPrograma = dir.filePath("programa");
        ambiente.relogio = &relogio;
    }

    void criar(const QString& nome, const BasePagamentos& base)
    {
        // Each database is one file named after it in `servidor`.
        // `BaseQueFalhaDeixaADeclaracaoAnterior` calls this again to rebuild EMPA before each
        // case.
        const Estado criada = criarBasePagamentos(dir.filePath("servidor/" + nome + ".db"), base);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    }

    // With the `sqlite:` prefix the server is a folder, and a database name such as EMPA means
    // `servidor/EMPA.db`.
    QString servidor() const { return "sqlite:" + dir.filePath("servidor"); }

    // Server, year 2024 and the file; the rest is the test's.
    ExecucaoCli executar(const QStringList& resto, const QString& ficheiro = {})
    {
        // The fixed options come first, so `resto` must not repeat `--ano`, `--servidor` or
        // `--ficheiro`. A repeat would be refused as an option given twice.
        return executarCli(QStringList{"--servidor", servidor(), "--ano", "2024", "--ficheiro",
                                       ficheiro.isEmpty() ? declaracao() : ficheiro} +
                               resto,
                           ambiente);
    }

    QString declaracao() const { return dir.filePath("modelo10.txt"); }

    QTemporaryDir dir;
    RelogioFixo relogio;
    AmbienteCli ambiente;
    // The expected warnings show that 501234567 and 987654321 fail the NIF check digit, while
    // 123456789 passes.
    const QStringList parametrosA{"--nif",     "501234567", "--rep-financas",  "0345",
                                  "--nif-toc", "123456789", "--nif-rep-legal", "987654321"};
};

TEST_F(ComandoDeclararTeste, DuasEmpresasComResumo)
{
    const ExecucaoCli r = executar(QStringList{"--base-dados", "EMPA", "--base-dados", "EMPB"} + parametrosA);

    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    // Numbers that fail their check digit are named; the file is still written.
    EXPECT_EQ(r.erros,
              "Operação concluída!\n"
              "Atenção: estes NIF não são válidos:\n"
              "  501234567 (NIF da empresa)\n"
              "  987654321 (NIF do Representante Legal)\n"
              "  100000001 (funcionário 1)\n"
              "  200000001 (funcionário 1)\n"
              "  200000002 (funcionário 2)\n"
              "  200000003 (funcionário 3)\n");
    // The summary counts five employees across EMPA and EMPB. Amounts use a space as the thousands
    // separator and a decimal comma, and the union dues keep the half cent as 9,995.
    EXPECT_EQ(r.saida, QStringLiteral("Ficheiro:                 %1\n"
                                      "Ano:                      2024\n"
                                      "NIF:                      501234567\n"
                                      "Rep.Finanças:             0345\n"
                                      "NIF TOC:                  123456789\n"
                                      "NIF Rep.Legal:            987654321\n"
                                      "Empresas declaradas:      EMPA, EMPB\n"
                                      "Funcionários:             5\n"
                                      "Rendimentos:                    3 800,00   €\n"
                                      "Retenções de IRS:                 130,00   €\n"
                                      "Contribuições:                    220,00   €\n"
                                      "Quotizações sindicais:              9,995  €\n")
                           .arg(QDir::toNativeSeparators(declaracao())));
    const QByteArray ficheiro = lerFicheiro(declaracao());
    // The file holds employees from both companies, and it is written even though their NIFs were
    // flagged.
    EXPECT_TRUE(ficheiro.contains("100000001") && ficheiro.contains("200000003"));
}

TEST_F(ComandoDeclararTeste, ParametrosEmFaltaVemDaPrimeiraEmpresaQuePassaAVerificacao)
{
    const QString explicito = dir.filePath("explicito.txt");
    // This reference file is written with all four parameters given explicitly, using 9999 as the
    // office code.
    ASSERT_EQ(executar({"--base-dados", "EMPA", "--base-dados", "EMPB", "--nif", "501234567",
                        "--rep-financas", "9999", "--nif-toc", "123456789", "--nif-rep-legal", "987654321"},
                       explicito)
                  .estado,
              SaidaEscrito);

    // OUTRAPL comes first but is skipped: its record must not name the company.
    // EMPA's record gives three of them; the office code given stays.
    const ExecucaoCli r = executar({"--base-dados", "OUTRAPL", "--base-dados", "EMPA", "--base-dados", "EMPB",
                                    "--rep-financas", "9999"});
    // OUTRAPL is listed first but fails its check, so EMPA is the first database that passes. The
    // NIF, TOC NIF and legal representative's NIF come from EMPA's record, while the given 9999 is
    // kept.
    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    // Equal bytes show that the values taken from EMPA are the same as those given by hand, and
    // that nothing from OUTRAPL's record was used.
    EXPECT_EQ(lerFicheiro(declaracao()), lerFicheiro(explicito));
    EXPECT_TRUE(
        r.saida.contains("NIF:                      501234567 (da base de dados EMPA)\n"
                         "Rep.Finanças:             9999\n"
                         "NIF TOC:                  123456789 (da base de dados EMPA)\n"
                         "NIF Rep.Legal:            987654321 (da base de dados EMPA)\n"))
        << r.saida.toStdString();
}

TEST_F(ComandoDeclararTeste, ComandosEValoresRecusados)
{
    struct Caso {
        QStringList argumentos;
        QString erros;
    };
    const QString servidor = this->servidor();
    // `comum` has no `--ano`, so each case adds its own year, or none in the fourth case.
    const QStringList comum{"--servidor", servidor, "--base-dados", "EMPA", "--ficheiro", declaracao()};
    const Caso casos[] = {
        {comum + QStringList{"--ano", "2009"} + parametrosA,
         "Valor inválido!\nIndique o ano da declaração com --ano, de 2010 a 2099.\n"},
        {comum + QStringList{"--ano", "2100"} + parametrosA,
         "Valor inválido!\nIndique o ano da declaração com --ano, de 2010 a 2099.\n"},
        {comum + QStringList{"--ano", "20a4"} + parametrosA,
         "Valor inválido!\nIndique o ano da declaração com --ano, de 2010 a 2099.\n"},
        {comum + parametrosA, "Valor inválido!\nIndique o ano da declaração com --ano, de 2010 a 2099.\n"},
        {QStringList{"--servidor", servidor, "--ano", "2024", "--ficheiro", declaracao()} + parametrosA,
         "Deve selecionar pelo menos uma empresa!\nIndique-a com --base-dados.\n"},
        {QStringList{"--servidor", servidor, "--ano", "2024", "--base-dados", "EMPA"} + parametrosA,
         "Deve selecionar um ficheiro!\n"},
        {comum + QStringList{"--ano", "2024", "--base-dados", "EMPB", "--base-dados", "empa "} + parametrosA,
         "A base de dados empa foi indicada mais de uma vez: os seus funcionários seriam declarados em "
         "duplicado.\n"},
        // A blank in a number is a slip, as it is in the year.
        {comum + QStringList{"--ano", "2024", "--tempo-limite", " 60"} + parametrosA,
         "O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a 3600.\n"},
        {comum + QStringList{"--ano", "2024", "--password", "segredo"},
         "Opção desconhecida: --password.\nVeja modelo10-cli --help.\n"},
        {comum + QStringList{"--ano"}, "Falta o valor da opção --ano.\nVeja modelo10-cli --help.\n"},
        {comum + QStringList{"--ano", "2024", "EMPB"},
         "Argumento inesperado: EMPB.\nVeja modelo10-cli --help.\n"},
        // The parser would keep the last one and drop the other unseen.
        {comum + QStringList{"--ano", "2024", "--ano=2025"} + parametrosA,
         "A opção --ano foi indicada mais de uma vez.\nVeja modelo10-cli --help.\n"},
        {comum + QStringList{"--ano", "2024", "--servidor", servidor} + parametrosA,
         "A opção --servidor foi indicada mais de uma vez.\nVeja modelo10-cli --help.\n"},
        // Empty is not "not given": the stored server would be used unseen.
        {QStringList{"--servidor", "", "--ano", "2024", "--base-dados", "EMPA", "--ficheiro", declaracao()} +
             parametrosA,
         "A opção --servidor foi indicada sem valor.\n"},
        {comum + QStringList{"--ano", "2024", "--utilizador", " "} + parametrosA,
         "A opção --utilizador foi indicada sem valor.\n"},
    };
    // Every case must end as a usage refusal with exactly its message and nothing on standard
    // output.
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.argumentos.join(' ').toStdString());
        const ExecucaoCli r = executarCli(caso.argumentos, ambiente);
        EXPECT_EQ(r.estado, SaidaUtilizacao);
        EXPECT_EQ(r.erros, caso.erros);
        EXPECT_TRUE(r.saida.isEmpty());
    }
    // No refused case may have created the declaration file.
    EXPECT_FALSE(QFile::exists(declaracao()));
}

TEST_F(ComandoDeclararTeste, AnosNosLimitesSaoAceites)
{
    // Both ends of the range 2010 to 2099 are accepted, which complements the refusals of 2009 and
    // 2100.
    for (const char* ano : {"2010", "2099"}) {
        const ExecucaoCli r = executarCli(QStringList{"--servidor", servidor(), "--ano", ano, "--ficheiro",
                                                      declaracao(), "--base-dados", "EMPA"},
                                          ambiente);
        EXPECT_EQ(r.estado, SaidaEscrito) << ano << ": " << r.erros.toStdString();
    }
}

TEST_F(ComandoDeclararTeste, ParametrosQueNemAEmpresaTemSaoPedidosPelaOrdemDaJanela)
{
    // A payroll database of this system without a company record.
    BasePagamentos semRegisto = empresaAComFracao();
    // SEMREG keeps the payroll tables but has no company row, so it passes its check yet has no
    // parameters to offer.
    semRegisto.empresa.clear();
    criar("SEMREG", semRegisto);
    // OUTRA is skipped and SEMREG has no record, so only the given `--nif-toc` is known. The other
    // three missing parameters are each reported on their own line, in this order.
    const ExecucaoCli r = executar({"--base-dados", "OUTRA", "--base-dados", "SEMREG", "--nif-toc", "1"});
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_EQ(r.erros,
              "Deve introduzir o NIF!\n"
              "Deve introduzir a Repartição de Finanças!\n"
              "Deve introduzir o NIF do Representante Legal!\n");
    EXPECT_FALSE(QFile::exists(declaracao()));
}

TEST_F(ComandoDeclararTeste, NenhumaBaseValidaNaoGravaNada)
{
    const ExecucaoCli r = executar(QStringList{"--base-dados", "OUTRA"} + parametrosA);
    // When no chosen database is valid, the run gets its own exit code, separate from a failure.
    EXPECT_EQ(r.estado, SaidaNenhumaValida);
    EXPECT_EQ(r.erros,
              "A base de dados OUTRA foi ignorada: não é uma base de dados de salários desta aplicação.\n"
              "Nenhum ficheiro foi gravado.\n");
    EXPECT_TRUE(r.saida.isEmpty());
    EXPECT_FALSE(QFile::exists(declaracao()));
}

// A chosen database that fails, at any step of its reading and whichever
// place it has in the choice, leaves the previous declaration as it was: a
// file of the other database alone is never what was asked. The faults are
// EMPA's own: a damaged file, a company record the file cannot carry, a
// missing table, an amount that is no number, a lock held past the limit.
TEST_F(ComandoDeclararTeste, BaseQueFalhaDeixaADeclaracaoAnterior)
{
    // The handle lives in an inner block so it is destroyed before `removeDatabase`, which should
    // not be called while a `QSqlDatabase` still uses the connection.
    const auto sql = [](const QString& caminho, const QStringList& instrucoes) {
        {
            QSqlDatabase bd = QSqlDatabase::addDatabase("QSQLITE", "avaria");
            bd.setDatabaseName(caminho);
            ASSERT_TRUE(bd.open());
            for (const QString& instrucao : instrucoes)
                ASSERT_TRUE(QSqlQuery(bd).exec(instrucao)) << instrucao.toStdString();
        }
        QSqlDatabase::removeDatabase("avaria");
    };
    struct Caso {
        const char* fase;
        QStringList escolhidas;
        bool comParametros;  // without them, the first database's company record is read
        std::function<void(const QString&)> avariar;
        QString causa;
    };
    const auto danificar = [](const QString& caminho) {
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // 4096 bytes of 'x' replace the SQLite header, so the file can no longer be opened as a
        // database.
        f.write(QByteArray(4096, 'x'));
    };
    const auto semFuncionarios = [&](const QString& c) { sql(c, {"DROP TABLE FUNC1"}); };
    const auto montanteIlegivel = [&](const QString& c) {
        // A two-byte blob in VALBRUT for employee 2 gives an amount that cannot be read as a
        // number.
        sql(c, {"UPDATE MOV SET VALBRUT = x'00ff' WHERE NFunc = '2'"});
    };
    const auto registoIlegivel = [&](const QString& c) { sql(c, {"UPDATE Empresa SET NumContr = x'00ff'"}); };
    // Each fault is tried with EMPA in both positions, except the unreadable company record. That
    // record is read only from the first database, and only when no parameters are given, so that
    // case puts EMPA first without parameters.
    const Caso casos[] = {
        {"verificação", {"EMPB", "EMPA"}, true, danificar, "danificad"},
        {"verificação", {"EMPA", "EMPB"}, true, danificar, "danificad"},
        {"registo da empresa", {"EMPA", "EMPB"}, false, registoIlegivel, "NumContr"},
        {"lista de funcionários", {"EMPB", "EMPA"}, true, semFuncionarios, "FUNC1"},
        {"lista de funcionários", {"EMPA", "EMPB"}, true, semFuncionarios, "FUNC1"},
        {"movimentos", {"EMPB", "EMPA"}, true, montanteIlegivel, "VALBRUT"},
        {"movimentos", {"EMPA", "EMPB"}, true, montanteIlegivel, "VALBRUT"},
        {"bloqueada além do tempo limite", {"EMPB", "EMPA"}, true, {}, "usada por outro programa"},
        {"bloqueada além do tempo limite", {"EMPA", "EMPB"}, false, {}, "usada por outro programa"},
    };
    const QString empa = dir.filePath("servidor/EMPA.db");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(std::string(caso.fase) + ": " + caso.escolhidas.join(',').toStdString());
        // EMPA is rebuilt for every case, so the previous case's damage or lock does not carry
        // over.
        criar("EMPA", empresaAComFracao());
        if (caso.avariar) caso.avariar(empa);
        // The `outro` connection is added even when it is not used, so the cleanup after the run
        // is the same for every case.
        QSqlDatabase outro = QSqlDatabase::addDatabase("QSQLITE", "outro");
        if (!caso.avariar) {
            outro.setDatabaseName(empa);
            ASSERT_TRUE(outro.open());
            // An exclusive transaction holds EMPA's lock during the run. With `--tempo-limite 1`,
            // the program gives up after one second and reports that another program is using the
            // database.
            ASSERT_TRUE(QSqlQuery(outro).exec("BEGIN EXCLUSIVE"));
        }
        {
            QFile antigo(declaracao());
            ASSERT_TRUE(antigo.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // A known previous declaration is written before each run, so the test can check that
            // it survives byte for byte.
            antigo.write(declaracaoAnterior());
        }
        QStringList argumentos{"--tempo-limite", "1"};
        for (const QString& base : caso.escolhidas) argumentos << "--base-dados" << base;
        if (caso.comParametros) argumentos += parametrosA;

        const ExecucaoCli r = executar(argumentos);
        // The lock is released and the handle dropped before `removeDatabase`, for the same reason
        // as in `sql`.
        outro.close();
        outro = QSqlDatabase();
        QSqlDatabase::removeDatabase("outro");

        EXPECT_EQ(r.estado, SaidaFalha) << r.erros.toStdString();
        // The message names the failing database first, contains the cause, and ends by saying
        // that nothing was saved.
        EXPECT_TRUE(r.erros.startsWith("A declaração parou na base de dados EMPA.\n"))
            << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(caso.causa)) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.endsWith("\nNenhum ficheiro foi gravado.\n")) << r.erros.toStdString();
        EXPECT_TRUE(r.saida.isEmpty());
        EXPECT_EQ(lerFicheiro(declaracao()), declaracaoAnterior());
    }
}

TEST_F(ComandoDeclararTeste, FalhaNaPrimeiraBaseDeixaOFicheiroQueJaExistia)
{
    QFile antigo(declaracao());
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write(declaracaoAnterior());
    antigo.close();

    // The `sqlite:` folder has no NAOEXISTE file, so this database fails, and the file that
    // already existed must stay untouched.
    const ExecucaoCli r = executar(QStringList{"--base-dados", "NAOEXISTE"} + parametrosA);
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.erros.endsWith("\nNenhum ficheiro foi gravado.\n")) << r.erros.toStdString();
    EXPECT_EQ(lerFicheiro(declaracao()), declaracaoAnterior());
}

TEST_F(ComandoDeclararTeste, EmpresaQueNaoAbreAoProporParametros)
{
    // No parameters are given, so they are read from the first database named. NAOEXISTE cannot be
    // opened, so the run stops there, before EMPA.
    const ExecucaoCli r = executar({"--base-dados", "NAOEXISTE", "--base-dados", "EMPA"});
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.erros.startsWith("A declaração parou na base de dados NAOEXISTE.\n"))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.endsWith("\nNenhum ficheiro foi gravado.\n")) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(declaracao()));
}

TEST_F(ComandoDeclararTeste, NomeMaiorDoQueOSqlServerAceitaERecusadoAntesDeLigar)
{
    // Refused while the connection text is built: the driver would have cut
    // it to 128 characters and declared another database.
    const ExecucaoCli r = executarCli(QStringList{"--servidor", "127.0.0.1,1", "--ano", "2024", "--ficheiro",
                                                  declaracao(), "--base-dados", QString(200, u'E')} +
                                          parametrosA,
                                      ambiente);
    // The port given is never contacted, because the name length is checked before the connection
    // is made.
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(
        r.erros.contains("\nNão é possível ligar: o nome da base de dados tem 200 caracteres e o SQL "
                         "Server só aceita até 128.\n"))
        << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(declaracao()));
}

TEST_F(ComandoDeclararTeste, ServidorDoFicheiroDeConfiguracao)
{
    const QStringList semServidor =
        QStringList{"--ano", "2024", "--ficheiro", declaracao(), "--base-dados", "EMPA"} + parametrosA;

    // Without `--servidor` and without a configuration file, the run is refused as a usage error.
    ExecucaoCli r = executarCli(semServidor, ambiente);
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_TRUE(r.erros.startsWith("Não há servidor configurado")) << r.erros.toStdString();

    FicheiroConfiguracao configuracao;
    configuracao.DefinirFicheiro(ambiente.pastaPrograma + "/Viduva10.zan");
    // Server, user and password are stored encoded with `CodificadorTexto`. The user and password
    // are encoded empty strings, not missing keys.
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar(servidor())).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "UserName", CodificadorTexto::Codificar("")).ok());
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", CodificadorTexto::Codificar("")).ok());
    r = executarCli(semServidor, ambiente);
    EXPECT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();

    // A time limit that cannot be read stops the run, unless one is given:
    // then the stored one is not even read.
    ASSERT_TRUE(configuracao.GravarValor("SQL", "TempoLimiteConsulta", "dois minutos").ok());
    r = executarCli(semServidor, ambiente);
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.erros.contains("TempoLimiteConsulta")) << r.erros.toStdString();
    // With `--tempo-limite` given, the unreadable stored value is not read, so the same
    // configuration succeeds.
    r = executarCli(semServidor + QStringList{"--tempo-limite", "60"}, ambiente);
    EXPECT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    ASSERT_TRUE(configuracao.GravarValor("SQL", "TempoLimiteConsulta", "").ok());

    // A password under a key this user does not have here: the user's to
    // mend, and the message says how; one given in the environment stands
    // in for it, unread.
    ASSERT_TRUE(configuracao.GravarValor("SQL", "PassWord", passwordIlegivel()).ok());
    ASSERT_TRUE(QFile::remove(declaracao()));
    r = executarCli(semServidor, ambiente);
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_TRUE(r.erros.startsWith("A palavra-passe guardada no ficheiro de configuração"))
        << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("modelo10-cli configurar")) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("MODELO10_PASSWORD")) << r.erros.toStdString();
    EXPECT_FALSE(QFile::exists(declaracao()));
    AmbienteCli comPassword = ambiente;
    // An empty but present `passwordAmbiente` counts as a password given in the environment, so
    // the unreadable stored one is never decoded.
    comPassword.passwordAmbiente = QString();
    r = executarCli(semServidor, comPassword);
    EXPECT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();

    // A value edited by hand cannot be decoded: no guessing at a login.
    ASSERT_TRUE(configuracao.GravarValor("SQL", "Servidor", "sqlite:/outra/pasta").ok());
    // The stored server is written without encoding, so decoding fails and the message names the
    // `Servidor` key.
    r = executarCli(semServidor, ambiente);
    EXPECT_EQ(r.estado, SaidaFalha);
    EXPECT_TRUE(r.erros.contains("Servidor")) << r.erros.toStdString();
}

TEST_F(ComandoDeclararTeste, AjudaEmPortugues)
{
    const ExecucaoCli r = executarCli({"--help"}, ambiente);
    // Asking for help counts as a successful run and prints to standard output.
    EXPECT_EQ(r.estado, SaidaEscrito);
    for (const char* opcao :
         {"--ano", "--ficheiro", "--base-dados", "--servidor", "--utilizador", "--nif ", "--rep-financas",
          "--nif-toc", "--nif-rep-legal", "MODELO10_PASSWORD", "Utilização"}) {
        EXPECT_TRUE(r.saida.contains(opcao)) << opcao;
    }
}

}  // namespace
}  // namespace m10::teste
