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

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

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

}  // namespace
}  // namespace m10::teste
