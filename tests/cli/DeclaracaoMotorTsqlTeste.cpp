// The command line against a T-SQL engine that nobody here wrote (see
// support/MotorTsql.h), through FreeTDS: the bytes, the batch, the failures
// a real server makes. Where the engine differs from SQL Server the program
// stays right for SQL Server, and the test says what the engine does instead.

#include "cli/ExecutarCli.h"
#include "sample/AmostraPagamentos.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/EmpresasTeste.h"
#include "support/LerFicheiro.h"
#include "support/MotorTsql.h"
#include "support/Programas.h"
#include "support/TextoPrograma.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// A company of `n` employees numbered 1 to n, each with its own amounts:
// enough groups for the engine to list them in the order of a hash once it
// has statistics, as SQL Server may with another plan.
BasePagamentos muitosFuncionarios(int n)
{
    BasePagamentos base;
    base.empresa = {{"501234567", "0345", "123456789", "987654321"}};
    for (int f = 1; f <= n; ++f) {
        const QString nfunc = QString::number(f);
        base.func1.append({nfunc, QString::number(100000000 + f)});
        base.mov.append(
            {2024, nfunc, "001", QStringLiteral("%1.%2").arg(1000 + f).arg(f % 100, 2, 10, QChar(u'0'))});
        base.mov.append({2024, nfunc, "053", QStringLiteral("%1.00").arg(f % 7)});
    }
    return base;
}

// The companies of the embedded engine's tests, with what SQL Server's
// columns carry: accents and the euro in varchar (the server's code page)
// and nvarchar, a quote in an employee number, NULL amounts, money and
// float amounts, a text beyond 4,000 characters.
BasePagamentos casosDeTexto()
{
    BasePagamentos a;
    a.func1 = {{"1", "100000001"},
               {"O'2", "100000002"},
               {"3", "100000003"},
               {"José", "1234567€9"},
               {"Š€çé", "100000005"}};
    a.mov = {
        {2024, "1", "001", "123456.7891"}, {2024, "1", "053", "0.0050"},   {2024, "1", "054", "-12.34"},
        {2024, "O'2", "070", "10.00"},     {2024, "O'2", "073", "-2.50"},  {2024, "O'2", "099", QVariant()},
        {2024, "3", "500", "99999999.99"}, {2023, "3", "500", "1.00"},     {2024, "4", "001", "5.00"},
        {2024, "José", "001", "0.1"},      {2024, "José", "053", "2.675"}, {2024, "Š€çé", "054", "0.0001"}};
    a.empresa = {{"50123456é", "0345", "12345678€", "Š87654321"}};
    a.tipos = {
        {"MOV.NFunc", "NVARCHAR(4)"}, {"FUNC1.NFUNC", "NVARCHAR(4)"}, {"Empresa.NumContr", "VARCHAR(9)"}};
    return a;
}

BasePagamentos casosDeTipos()
{
    BasePagamentos b;
    const QString longo = QString(4001, u'n') + QStringLiteral("ã");
    b.func1 = {{"10", "200000010"}, {"11", "200000011"}, {longo, "200000012"}, {"13", "200000013"}};
    b.mov = {{2024, "10", "017", 850.0}, {2024, "10", "018", 0.1},  {2024, "11", "071", 2.675},
             {2024, longo, "001", 1e-5}, {2024, "13", "001", 1.25}, {2024, "13", "099", QVariant()}};
    b.empresa = {{509999999, "1111", "222222222", "333333333"}};
    b.tipos = {{"MOV.NFunc", "NVARCHAR"},
               {"FUNC1.NFUNC", "NVARCHAR"},
               {"FUNC1.NOME", "NVARCHAR"},
               {"MOV.VALBRUT", "FLOAT"}};
    return b;
}

class DeclaracaoMotorTsqlTeste : public testing::Test {
protected:
    void SetUp() override
    {
        QString razao;
        motor_ = MotorTsql::daExecucao(&razao);
        if (!motor_) GTEST_SKIP() << razao.toStdString();
        ASSERT_TRUE(QDir().mkpath(pasta()));
    }

    QString pasta() const { return dir_.filePath("servidor"); }

    // The same company in the embedded engine's folder and on the engine; its name there.
    QString criar(const QString& nome, const BasePagamentos& base)
    {
        const Estado local = criarBasePagamentos(pasta() + "/" + nome + ".db", base);
        EXPECT_TRUE(local.ok()) << local.falha().descricao.toStdString();
        const Resultado<QString> criada = motor_->criarBase(nome, base);
        EXPECT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
        return criada.ok() ? *criada : QString();
    }

    AmbienteCli ambiente() const { return AmbienteCli{dir_.path(), motor_->password(), &relogio_}; }

    QStringList noMotor() const
    {
        return {"--servidor", motor_->servidor(), "--utilizador", motor_->utilizador()};
    }

    // A file of an earlier declaration at `caminho`, which a run that fails must leave as it is.
    static void escreverAnterior(const QString& caminho)
    {
        QFile anterior(caminho);
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly | QIODevice::Truncate));
        anterior.write(declaracaoAnterior());
    }

    // modelo10-cli as a child, the login's password in its environment.
    void iniciarPrograma(QProcess& processo, const QStringList& argumentos) const
    {
        QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
        ambiente.insert("MODELO10_PASSWORD", motor_->password());
        processo.setProcessEnvironment(ambiente);
        processo.start(caminhoPrograma("modelo10-cli"), argumentos);
        ASSERT_TRUE(processo.waitForStarted());
    }

    ExecucaoCli declarar(const QStringList& servidor, const QStringList& bases, const QString& ano,
                         const QString& ficheiro)
    {
        QStringList argumentos = servidor + QStringList{"--ano", ano, "--ficheiro", ficheiro};
        for (const QString& base : bases) argumentos << "--base-dados" << base;
        return executarCli(argumentos, ambiente());
    }

    QTemporaryDir dir_;
    RelogioFixo relogio_;
    std::unique_ptr<MotorTsql> motor_;
};

// The same data gives the same file through the engine as through the
// embedded engine, and the same summary: each company's values from its own
// record, every employee in the order of its number and tax number.
TEST_F(DeclaracaoMotorTsqlTeste, MesmosBytesQueOMotorEmbutido)
{
    struct Caso {
        const char* nome;
        QList<std::pair<QString, BasePagamentos>> bases;  // none: the sample's two companies
        QString ano;
    };
    const Caso casos[] = {
        {"as duas empresas de teste numa declaração", {{"EMPA", empresaA()}, {"EMPB", empresaB()}}, "2024"},
        {"textos e montantes", {{"TEXTOS", casosDeTexto()}}, "2024"},
        {"float, nvarchar sem limite, NULL", {{"TIPOS", casosDeTipos()}}, "2024"},
        {"trezentos funcionários", {{"MUITOS", muitosFuncionarios(300)}}, "2024"},
        {"a amostra", {}, "2025"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
        QStringList locais;
        QStringList remotas;
        for (const auto& [nome, base] : caso.bases) {
            locais << nome;
            remotas << criar(nome, base);
        }
        if (caso.bases.isEmpty()) {
            ASSERT_TRUE(criarAmostraPagamentos(pasta(), false).ok());
            for (const BaseAmostra& base : basesAmostra()) {
                if (base.nome == QStringLiteral("OUTRA")) continue;
                const Resultado<QString> criada = motor_->criarBase(base.nome, base.tabelas);
                ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
                locais << base.nome;
                remotas << *criada;
            }
        }
        // With statistics the engine groups by a hash, and lists the groups in its order.
        // (It takes sp_updatestats, not UPDATE STATISTICS.)
        for (const QString& remota : remotas) {
            const Estado analisada = motor_->executar({"EXEC sp_updatestats"}, remota);
            ASSERT_TRUE(analisada.ok()) << analisada.falha().descricao.toStdString();
        }
        const QString embutido = dir_.filePath("embutido.txt");
        const QString pelo = dir_.filePath("motor.txt");
        QFile::remove(embutido);
        QFile::remove(pelo);
        const ExecucaoCli porSqlite =
            declarar({"--servidor", "sqlite:" + pasta()}, locais, caso.ano, embutido);
        ASSERT_EQ(porSqlite.estado, SaidaEscrito) << porSqlite.erros.toStdString();
        const ExecucaoCli porMotor = declarar(noMotor(), remotas, caso.ano, pelo);
        ASSERT_EQ(porMotor.estado, SaidaEscrito) << porMotor.erros.toStdString();
        EXPECT_EQ(lerFicheiro(pelo), lerFicheiro(embutido));
        // The summary names each database as it was given.
        QString resumo = porMotor.saida.section('\n', 1);
        for (qsizetype i = 0; i < remotas.size(); ++i) resumo.replace(remotas[i], locais[i]);
        EXPECT_EQ(resumo, porSqlite.saida.section('\n', 1));
    }
}

// What the server refuses, through the command line: nothing written, status
// 3, and the reason. (The numbers the engine gives, and where they differ
// from SQL Server's, are in LigacaoMotorTsqlTeste.)
TEST_F(DeclaracaoMotorTsqlTeste, RecusasDoServidorNaoGravamNada)
{
    const QString empresa = criar("RECUSA", empresaA());
    const Resultado<QString> semAcesso = motor_->criarLogin("semacesso", "Outra-1x");
    ASSERT_TRUE(semAcesso.ok()) << semAcesso.falha().descricao.toStdString();
    struct Caso {
        const char* nome;
        QString utilizador, password, base, mencao;
    };
    const Caso casos[] = {
        {"palavra-passe errada", motor_->utilizador(), "errada", empresa,
         "o servidor recusou o início de sessão do utilizador \"" + motor_->utilizador() + "\""},
        {"base de dados inexistente", motor_->utilizador(), motor_->password(), "NAOEXISTE",
         "o servidor não abriu a base de dados"},
        {"login sem acesso", *semAcesso, "Outra-1x", empresa, "Cannot open database"},
    };
    const QString ficheiro = dir_.filePath("modelo10.txt");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        escreverAnterior(ficheiro);
        const ExecucaoCli r =
            executarCli({"--servidor", motor_->servidor(), "--utilizador", caso.utilizador, "--ano", "2024",
                         "--ficheiro", ficheiro, "--base-dados", caso.base},
                        AmbienteCli{dir_.path(), caso.password, &relogio_});
        EXPECT_EQ(r.estado, SaidaFalha);
        EXPECT_TRUE(r.erros.contains(caso.mencao)) << r.erros.toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    }
}

// A database without the payroll tables stops the run, says which and why,
// and writes nothing. Without ParamApl at all SQL Server answers 208 and the
// database is skipped as another application's (the stand-in's tests show
// it); this engine answers with a number of its own, which the program cannot
// tell from any other failure, and so stops as for a database it could not
// check: never a company declared short of a database that might be its.
TEST_F(DeclaracaoMotorTsqlTeste, BaseSemAsTabelasParaSemGravar)
{
    const Resultado<QString> vazia = motor_->criarBase("VAZIA", QList<TabelaBase>{}, {});
    ASSERT_TRUE(vazia.ok()) << vazia.falha().descricao.toStdString();
    BasePagamentos soEmpresa = empresaA();
    soEmpresa.mov.clear();
    soEmpresa.func1.clear();
    const Resultado<QString> semMovimentos = motor_->criarBase("SEMMOV", soEmpresa);
    ASSERT_TRUE(semMovimentos.ok()) << semMovimentos.falha().descricao.toStdString();
    ASSERT_TRUE(motor_->executar({"DROP TABLE MOV", "DROP TABLE FUNC1"}, *semMovimentos).ok());

    struct Caso {
        const char* nome;
        QString base, mencao;
    };
    const Caso casos[] = {
        {"sem tabelas", *vazia,
         "Não foi possível verificar se é uma base de dados de salários desta aplicação"},
        {"sem MOV nem FUNC1", *semMovimentos,
         "Não foi possível ler a lista de funcionários do ano 2024 (tabelas "
         "MOV e FUNC1)"},
    };
    const QString ficheiro = dir_.filePath("modelo10.txt");
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        escreverAnterior(ficheiro);
        const ExecucaoCli r = declarar(noMotor(), {caso.base}, "2024", ficheiro);
        EXPECT_EQ(r.estado, SaidaFalha) << r.erros.toStdString();
        EXPECT_TRUE(r.erros.startsWith("A declaração parou na base de dados " + caso.base))
            << r.erros.toStdString();
        EXPECT_TRUE(r.erros.contains(caso.mencao)) << r.erros.toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    }
}

// The run's session ended from another session in the middle of the run
// (KILL, as an administrator does): the run stops with status 3, says the
// connection was lost, and the old file stays as it was.
TEST_F(DeclaracaoMotorTsqlTeste, SessaoTerminadaAMeioDeixaOFicheiroAnterior)
{
    const QString empresa = criar("MORTA", muitosFuncionarios(4000));
    const QString ficheiro = dir_.filePath("modelo10.txt");
    escreverAnterior(ficheiro);
    // One session of the test's own watches and kills: a login for each look would be slow.
    auto vigia = motor_->sessao();
    ASSERT_TRUE(vigia.ok()) << vigia.falha().descricao.toStdString();
    QProcess processo;
    iniciarPrograma(
        processo, noMotor() + QStringList{"--ano", "2024", "--ficheiro", ficheiro, "--base-dados", empresa});
    // Every session of the run on that database, as soon as it is there and
    // for as long as the run lasts: one opened after the first is killed too.
    int terminadas = 0;
    const QString sessoes = QStringLiteral(
                                "SELECT session_id FROM sys.dm_exec_sessions WHERE database_id = "
                                "DB_ID(N'%1') AND session_id <> @@SPID")
                                .arg(empresa);
    QDeadlineTimer prazo(120000);
    while (processo.state() == QProcess::Running && !prazo.hasExpired()) {
        const Resultado<QList<QStringList>> lidas = (*vigia)->consultar(sessoes);
        ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
        for (const QStringList& sessao : *lidas) {
            if ((*vigia)->executar("KILL " + sessao.value(0)).ok()) ++terminadas;
        }
        if (processo.waitForFinished(20)) break;
    }
    ASSERT_TRUE(processo.state() == QProcess::NotRunning || processo.waitForFinished(60000));
    EXPECT_GE(terminadas, 1);
    const QString erros = textoPrograma(processo.readAllStandardError());
    EXPECT_EQ(processo.exitCode(), SaidaFalha) << erros.toStdString();
    EXPECT_TRUE(erros.contains("a ligação ao servidor perdeu-se")) << erros.toStdString();
    EXPECT_TRUE(erros.contains("Nenhum ficheiro foi gravado")) << erros.toStdString();
    EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
}

// Another session holds a lock on MOV for longer than the run's time limit:
// the query is cancelled at the limit, the run stops with status 3 saying
// the server did not answer in time, and the old file stays as it was. (On
// SQL Server an update's row locks already hold a reader back; this engine's
// readers never wait for rows being written, only for a lock on the whole
// table, such as ALTER TABLE takes until its transaction ends.)
TEST_F(DeclaracaoMotorTsqlTeste, BloqueioNaTabelaMOVAlemDoTempoLimite)
{
    const QString empresa = criar("PRESA", empresaA());
    auto bloqueio = motor_->sessao(empresa);
    ASSERT_TRUE(bloqueio.ok()) << bloqueio.falha().descricao.toStdString();
    const Estado preso = (*bloqueio)->executar("BEGIN TRAN; ALTER TABLE MOV ADD Bloqueio INT NULL");
    ASSERT_TRUE(preso.ok()) << preso.falha().descricao.toStdString();

    const QString ficheiro = dir_.filePath("modelo10.txt");
    escreverAnterior(ficheiro);
    const ExecucaoCli r =
        executarCli(noMotor() + QStringList{"--tempo-limite", "2", "--ano", "2024", "--ficheiro", ficheiro,
                                            "--base-dados", empresa},
                    ambiente());
    EXPECT_EQ(r.estado, SaidaFalha) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("o servidor não respondeu em 2 segundos")) << r.erros.toStdString();
    EXPECT_TRUE(r.erros.contains("tabelas MOV e FUNC1")) << r.erros.toStdString();
    EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    bloqueio->reset();  // the transaction rolled back: MOV is free again
    const ExecucaoCli livre =
        executarCli(noMotor() + QStringList{"--tempo-limite", "2", "--ano", "2024", "--ficheiro", ficheiro,
                                            "--base-dados", empresa},
                    ambiente());
    EXPECT_EQ(livre.estado, SaidaEscrito) << livre.erros.toStdString();
}

// A whole server, as an office has it: the batch over every database it
// lists declares each company with the embedded engine's bytes, names the
// database of another application it skipped, and never asks the server's
// own databases (the engine has master, tempdb and msdb, and answers a query
// on a table they lack with an error of its own rather than SQL Server's
// 208: asked, they would have held every company back).
TEST(DeclaracaoMotorTsqlProprio, LoteDoServidorInteiro)
{
    QString razao;
    const auto motor = MotorTsql::proprio(&razao);
    if (!motor) GTEST_SKIP() << razao.toStdString();
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(criarAmostraPagamentos(pasta, false).ok());
    // Another application's database that says so in a table of the same name.
    BasePagamentos alheia = empresaB();
    alheia.paramApl = QList<LinhaParamApl>{{1, QStringLiteral("2CONT0100")}};
    ASSERT_TRUE(criarBasePagamentos(pasta + "/OUTRA.db", alheia).ok());
    QStringList criadas;
    for (const BaseAmostra& base : basesAmostra()) {
        if (base.nome == QStringLiteral("OUTRA")) continue;
        const Resultado<QString> criada = motor->criarBase(base.nome, base.tabelas);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
        criadas << *criada;
    }
    const Resultado<QString> outra = motor->criarBase(QStringLiteral("OUTRA"), alheia);
    ASSERT_TRUE(outra.ok()) << outra.falha().descricao.toStdString();
    criadas << *outra;

    RelogioFixo relogio;
    const auto lote = [&](const QStringList& servidor, const QString& declaracoes,
                          const std::optional<QString>& password) {
        return executarCli(
            QStringList{"lote"} + servidor + QStringList{"--ano", "2025", "--pasta", declaracoes},
            AmbienteCli{dir.path(), password, &relogio});
    };
    const ExecucaoCli porSqlite =
        lote({"--servidor", "sqlite:" + pasta}, dir.filePath("embutido"), std::nullopt);
    ASSERT_EQ(porSqlite.estado, SaidaEscrito) << porSqlite.erros.toStdString();
    const ExecucaoCli porMotor = lote({"--servidor", motor->servidor(), "--utilizador", motor->utilizador()},
                                      dir.filePath("motor"), motor->password());
    ASSERT_EQ(porMotor.estado, SaidaEscrito) << porMotor.erros.toStdString() << porMotor.saida.toStdString();
    // The engine lists names in lower case, where SQL Server keeps the case they were made in.
    EXPECT_TRUE(porMotor.saida.contains("Bases de dados ignoradas: " + criadas.last().toLower() + " ("))
        << porMotor.saida.toStdString();
    for (const QString& sistema : QStringList{"master", "tempdb", "msdb"})
        EXPECT_FALSE(porMotor.saida.contains(sistema)) << porMotor.saida.toStdString();
    EXPECT_TRUE(porMotor.saida.contains("2 empresas declaradas, 0 falharam, 1 base de dados ignorada"))
        << porMotor.saida.toStdString();
    const QStringList ficheiros = QDir(dir.filePath("embutido")).entryList(QDir::Files);
    ASSERT_EQ(ficheiros.size(), 2);
    EXPECT_EQ(QDir(dir.filePath("motor")).entryList(QDir::Files), ficheiros);
    for (const QString& ficheiro : ficheiros) {
        SCOPED_TRACE(ficheiro.toStdString());
        EXPECT_EQ(lerFicheiro(dir.filePath("motor/" + ficheiro)),
                  lerFicheiro(dir.filePath("embutido/" + ficheiro)));
    }
}

// The server stopped in the middle of a batch, as a service is stopped (its
// sessions ended, nothing more answered): the batch ends with status 3,
// each company's file is its old one or a whole new one with the embedded
// engine's bytes, and the companies it could not read say so. A server of
// the test's own: stopping the run's would stop every other test's.
TEST(DeclaracaoMotorTsqlProprio, ServidorParadoAMeioDoLote)
{
    QString razao;
    auto motor = MotorTsql::proprio(&razao);
    if (!motor) GTEST_SKIP() << razao.toStdString();
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    const QString declaracoes = dir.filePath("declaracoes");
    ASSERT_TRUE(QDir().mkpath(pasta) && QDir().mkpath(declaracoes));
    // One company at a time, each long enough that the batch is still at work
    // when the server is stopped (through the launcher under Wine, which takes
    // a second or two).
    constexpr int Empresas = 12;
    QStringList nifs;
    QStringList criadas;
    for (int i = 0; i < Empresas; ++i) {
        BasePagamentos base = muitosFuncionarios(600);
        const QString nif = QString::number(501100000 + i);
        base.empresa[0].numContr = nif;
        nifs << nif;
        const QString nome = QStringLiteral("EMP%1").arg(i, 2, 10, QChar(u'0'));
        ASSERT_TRUE(criarBasePagamentos(pasta + "/" + nome + ".db", base).ok());
        const Resultado<QString> criada = motor->criarBase(nome, base);
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
        criadas << *criada;
    }
    const auto ficheiro = [&](const QString& nif) { return declaracoes + "/modelo10-2024-" + nif + ".txt"; };
    QList<QByteArray> unicas;  // dated today, as the batch's files are
    for (int i = 0; i < Empresas; ++i) {
        const QString unica = dir.filePath("unica.txt");
        QFile::remove(unica);
        const ExecucaoCli r =
            executarCli({"--servidor", "sqlite:" + pasta, "--ano", "2024", "--ficheiro", unica,
                         "--base-dados", QStringLiteral("EMP%1").arg(i, 2, 10, QChar(u'0'))},
                        AmbienteCli{dir.path(), std::nullopt, nullptr});
        ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
        unicas << lerFicheiro(unica);
        QFile anterior(ficheiro(nifs[i]));
        ASSERT_TRUE(anterior.open(QIODevice::WriteOnly));
        anterior.write(declaracaoAnterior());
    }

    QProcess processo;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert("MODELO10_PASSWORD", motor->password());
    processo.setProcessEnvironment(ambiente);
    QStringList argumentos{"lote",  "--servidor", motor->servidor(), "--utilizador", motor->utilizador(),
                           "--ano", "2024",       "--pasta",         declaracoes,    "--ligacoes",
                           "1"};
    for (const QString& criada : criadas) argumentos << "--base-dados" << criada;
    processo.start(caminhoPrograma("modelo10-cli"), argumentos);
    ASSERT_TRUE(processo.waitForStarted());
    const auto novos = [&] {
        int n = 0;
        for (const QString& nif : nifs) n += lerFicheiro(ficheiro(nif)) != declaracaoAnterior() ? 1 : 0;
        return n;
    };
    // Stopped as soon as the first company is written.
    QDeadlineTimer prazo(120000);
    while (novos() == 0 && processo.state() == QProcess::Running && !prazo.hasExpired()) QThread::msleep(5);
    ASSERT_EQ(processo.state(), QProcess::Running) << processo.readAllStandardError().toStdString();
    motor->parar();
    ASSERT_TRUE(processo.state() == QProcess::NotRunning || processo.waitForFinished(120000));

    const QString saida = textoPrograma(processo.readAllStandardOutput());
    EXPECT_EQ(processo.exitCode(), SaidaFalha) << saida.toStdString();
    const int escritos = novos();
    EXPECT_GE(escritos, 1);
    EXPECT_LT(escritos, Empresas) << "the batch was not caught in the middle";
    EXPECT_TRUE(saida.contains("FALHOU: ")) << saida.toStdString();
    for (int i = 0; i < Empresas; ++i) {
        SCOPED_TRACE(nifs[i].toStdString());
        const QByteArray atual = lerFicheiro(ficheiro(nifs[i]));
        // Either the old one or a whole new one.
        if (atual != declaracaoAnterior()) {
            EXPECT_TRUE(atual == unicas[i]);
        }
    }
}

}  // namespace
}  // namespace m10::teste
