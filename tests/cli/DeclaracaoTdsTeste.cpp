#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/EmpresasTeste.h"
#include "support/LerFicheiro.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// The same two companies declared through the stand-in SQL Server (ODBC,
// DECIMAL, FLOAT and MONEY columns, texts beyond ASCII at full width and
// beyond 4,000 characters) and through the embedded engine give the same bytes.
TEST(DeclaracaoTdsTeste, MesmoFicheiroQuePeloMotorEmbutido)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));

    BasePagamentos a;
    a.func1 = {{"1", "100000001"},
               {"O'2", "100000002"},
               {"3", "100000003"},
               {"José", "1234567€9"},
               {"Š€çé", "100000005"}};
    a.mov = {
        {2024, "1", "001", "123456.7891"}, {2024, "1", "053", "0.0050"},  {2024, "1", "054", "-12.34"},
        {2024, "O'2", "070", "10.00"},     {2024, "O'2", "073", "-2.50"}, {2024, "O'2", "099", QVariant()},
        {2024, "3", "500", "99999999.99"}, {2023, "3", "500", "1.00"},    {2024, "4", "001", "5.00"},
        {2024, "José", "001", 0.1},        {2024, "José", "053", 2.675},  {2024, "Š€çé", "054", 1e-5}};
    a.empresa = {{"50123456é", "0345", "12345678€", "Š87654321"}};
    a.tipos = {{"MOV.NFunc", "NVARCHAR(4)"},      {"FUNC1.NFUNC", "NVARCHAR(4)"},
               {"MOV.VALBRUT", "FLOAT"},          {"Empresa.NumContr", "NVARCHAR(9)"},
               {"Empresa.NifToc", "NVARCHAR(9)"}, {"Empresa.NifRepL", "NVARCHAR(9)"}};
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPA.db", a).ok());
    BasePagamentos b;
    const QString longo = QString(4001, u'n') + QStringLiteral("ã");
    b.func1 = {{"10", "200000010"}, {"11", "200000011"}, {longo, "200000012"}};
    b.mov = {{2024, "10", "017", "850.00"},
             {2024, "10", "018", "850.00"},
             {2024, "11", "071", "3.3333"},
             {2024, longo, "001", "1.25"}};
    b.tipos = {{"MOV.NFunc", "NVARCHAR"}, {"FUNC1.NFUNC", "NVARCHAR"}, {"MOV.VALBRUT", "MONEY"}};
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPB.db", b).ok());

    QString erro;
    const auto servidorTds = ServidorTds::iniciar(pasta, "gabinete", "s3gr;do=1", &erro);
    ASSERT_TRUE(servidorTds) << erro.toStdString();

    RelogioFixo relogio;
    const auto declarar = [&](const QString& servidor, const QString& ficheiro,
                              std::optional<QString> password) {
        const AmbienteCli ambiente{dir.path(), std::move(password), &relogio};
        return executarCli({"--servidor", servidor, "--utilizador", "gabinete", "--ano", "2024", "--ficheiro",
                            ficheiro, "--base-dados", "EMPA", "--base-dados", "EMPB"},
                           ambiente);
    };
    const ExecucaoCli porSqlite = declarar("sqlite:" + pasta, dir.filePath("sqlite.txt"), std::nullopt);
    ASSERT_EQ(porSqlite.estado, SaidaEscrito) << porSqlite.erros.toStdString();
    const ExecucaoCli porTds = declarar(servidorTds->nomeServidor(), dir.filePath("tds.txt"), "s3gr;do=1");
    ASSERT_EQ(porTds.estado, SaidaEscrito) << porTds.erros.toStdString();

    const QByteArray declarado = lerFicheiro(dir.filePath("tds.txt"));
    EXPECT_EQ(declarado, lerFicheiro(dir.filePath("sqlite.txt")));
    for (const char* parte : {"100000002",
                              "1234567\x80"
                              "9",
                              "100000005", "200000012", "50123456\xe9", "12345678\x80",
                              "\x8a"
                              "87654321"})
        EXPECT_TRUE(declarado.contains(parte)) << parte;
    EXPECT_EQ(porTds.saida.section('\n', 1), porSqlite.saida.section('\n', 1));  // all but the file's path

    // A refused login is explained; without MODELO10_PASSWORD the message says that is the likely cause.
    for (const std::optional<QString>& password :
         {std::optional<QString>("errada"), std::optional<QString>()}) {
        SCOPED_TRACE(password.value_or("(sem MODELO10_PASSWORD)").toStdString());
        const ExecucaoCli recusado = declarar(servidorTds->nomeServidor(), dir.filePath("x.txt"), password);
        EXPECT_EQ(recusado.estado, SaidaFalha);
        EXPECT_TRUE(recusado.erros.contains("do servidor " + servidorTds->nomeServidor()))
            << recusado.erros.toStdString();
        EXPECT_TRUE(
            recusado.erros.contains("o servidor recusou o início de sessão do utilizador \"gabinete\""))
            << recusado.erros.toStdString();
        EXPECT_TRUE(recusado.erros.contains("Login failed for user 'gabinete'."))
            << recusado.erros.toStdString();
        EXPECT_EQ(recusado.erros.contains("MODELO10_PASSWORD não está definida"), !password)
            << recusado.erros.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
    }
}

#ifndef Q_OS_WIN
// A server that takes Windows logins only, reached from Linux with a domain
// account: FreeTDS logs in by NTLMv2 and the same bytes are declared; a
// wrong password is refused by the server, and a name without its domain by
// the program, before anything is sent. (On Windows the login is the
// signed-in user's, which the host's FreeTDS under Wine cannot stand in for.)
TEST(DeclaracaoTdsTeste, UmaContaDoDominioDeclaraPeloWindows)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));
    BasePagamentos a;
    a.func1 = {{"1", "100000001"}, {"2", "100000002"}};
    a.mov = {{2024, "1", "001", "1000.00"}, {2024, "2", "001", "2500.50"}, {2024, "2", "053", "10.00"}};
    a.empresa = {{"501234560", "0345", "123456789", "987654322"}};
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPA.db", a).ok());
    QString erro;
    const auto servidorTds =
        ServidorTds::iniciar(pasta, "ana", "Segr3do!", &erro, "127.0.0.1", {"--dominio", "GABINETE"});
    ASSERT_TRUE(servidorTds) << erro.toStdString();

    RelogioFixo relogio;
    const auto declarar = [&](const QString& servidor, const QString& utilizador, const QString& ficheiro,
                              const QString& password) {
        const AmbienteCli ambiente{dir.path(), password, &relogio};
        return executarCli({"--servidor", servidor, "--autenticacao", "windows", "--utilizador", utilizador,
                            "--ano", "2024", "--ficheiro", ficheiro, "--base-dados", "EMPA"},
                           ambiente);
    };
    const ExecucaoCli porSqlite =
        declarar("sqlite:" + pasta, "GABINETE\\ana", dir.filePath("sqlite.txt"), {});
    ASSERT_EQ(porSqlite.estado, SaidaEscrito) << porSqlite.erros.toStdString();
    const ExecucaoCli porTds =
        declarar(servidorTds->nomeServidor(), "GABINETE\\ana", dir.filePath("tds.txt"), "Segr3do!");
    ASSERT_EQ(porTds.estado, SaidaEscrito) << porTds.erros.toStdString();
    EXPECT_EQ(lerFicheiro(dir.filePath("tds.txt")), lerFicheiro(dir.filePath("sqlite.txt")));

    struct Caso {
        const char* nome;
        QString utilizador, password, mensagem;
    };
    const Caso casos[] = {
        {"palavra-passe errada", "GABINETE\\ana", "Segr3do",
         "o servidor recusou o início de sessão do Windows do utilizador \"GABINETE\\ana\". Login failed for "
         "user 'GABINETE\\ana'."},
        {"outro domínio", "OUTRO\\ana", "Segr3do!", "Login failed for user 'OUTRO\\ana'."},
        {"sem domínio", "ana", "Segr3do!",
         "indique o utilizador na forma DOMINIO\\utilizador (por exemplo GABINETE\\ana) e a sua "
         "palavra-passe. "
         "\"ana\" não diz o domínio"},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const ExecucaoCli recusado =
            declarar(servidorTds->nomeServidor(), caso.utilizador, dir.filePath("x.txt"), caso.password);
        EXPECT_EQ(recusado.estado, SaidaFalha);
        EXPECT_TRUE(recusado.erros.contains(caso.mensagem)) << recusado.erros.toStdString();
        EXPECT_FALSE(recusado.erros.contains("nenhum SQL Server atendeu")) << recusado.erros.toStdString();
        EXPECT_FALSE(QFile::exists(dir.filePath("x.txt")));
    }
}
#endif

// SQL Server compares and groups text without regard to case or to trailing
// blanks, and the stand-in does as it does. The program's list of employees
// joins MOV to FUNC1 on NFunc and groups by (NFunc, NFISCAL); each employee's
// movements are then asked for by "NFunc = number". So what the server takes
// for one employee number is one employee: each case is declared as the
// embedded engine, which compares bytes, declares that company with the
// numbers written alike ("igual"). Two tax numbers for what the server takes
// for one employee stop the run, as two tax numbers for one number do; the
// list may then spell that employee two ways, and the program compares them as
// the server does, so the embedded engine, which lists both spellings, stops
// on the same databases where both spellings have movements.
TEST(DeclaracaoTdsTeste, ONumeroDoFuncionarioComparaSemMaiusculasNemEspacosNoFim)
{
    struct Caso {
        const char* nome;
        QList<LinhaFunc1> func1;
        QList<LinhaMov> mov;
        QList<LinhaFunc1> func1Igual;  // empty: the run stops
        QList<LinhaMov> movIgual;
        QString nifs = {};         // the tax numbers the refusal names
        bool paraNoEmbutido = {};  // the embedded engine also stops on these databases
    };
    const Caso casos[] = {
        {"espaço no fim num dos movimentos",
         {{"17", "100000001"}},
         {{2024, "17", "001", "10.00"}, {2024, "17 ", "001", "20.00"}, {2024, "17  ", "053", "1.50"}},
         {{"17", "100000001"}},
         {{2024, "17", "001", "10.00"}, {2024, "17", "001", "20.00"}, {2024, "17", "053", "1.50"}}},
        {"espaço no fim só nos movimentos",
         {{"17", "100000001"}, {"18", "100000002"}},
         {{2024, "17 ", "001", "10.00"}, {2024, "18", "001", "5.00"}},
         {{"17", "100000001"}, {"18", "100000002"}},
         {{2024, "17", "001", "10.00"}, {2024, "18", "001", "5.00"}}},
        {"maiúsculas e minúsculas",
         {{"AB", "100000001"}},
         {{2024, "ab", "001", "10.00"}, {2024, "AB", "001", "20.00"}, {2024, "Ab", "070", "3.00"}},
         {{"AB", "100000001"}},
         {{2024, "AB", "001", "10.00"}, {2024, "AB", "001", "20.00"}, {2024, "AB", "070", "3.00"}}},
        {"duas linhas no FUNC1 com o mesmo NIF",
         {{"17", "100000001"}, {"17 ", "100000001"}},
         {{2024, "17", "001", "10.00"}},
         {{"17", "100000001"}},
         {{2024, "17", "001", "10.00"}}},
        {"dois NIF, números que diferem num espaço no fim",
         {{"17", "100000001"}, {"17 ", "100000002"}},
         {{2024, "17", "001", "10.00"}},
         {},
         {},
         "100000001, 100000002"},
        {"dois NIF, números que diferem em maiúsculas",
         {{"AB", "100000001"}, {"ab", "100000002"}},
         {{2024, "AB", "001", "10.00"}, {2024, "ab", "001", "20.00"}},
         {},
         {},
         "100000001, 100000002",
         true},
        {"dois NIF, movimentos dos dois números que diferem num espaço no fim",
         {{"17", "100000001"}, {"17 ", "100000002"}},
         {{2024, "17", "001", "10.00"}, {2024, "17 ", "001", "20.00"}},
         {},
         {},
         "100000001, 100000002",
         true},
    };

    QTemporaryDir dir;
    const QString pastaTds = dir.filePath("servidor");
    const QString pastaIgual = dir.filePath("igual");
    ASSERT_TRUE(QDir().mkpath(pastaTds) && QDir().mkpath(pastaIgual));
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        BasePagamentos base;
        base.empresa = {{"501234567", "0345", "123456789", "987654321"}};
        base.func1 = casos[i].func1;
        base.mov = casos[i].mov;
        const QString nome = QStringLiteral("/CASO%1.db").arg(i);
        ASSERT_TRUE(criarBasePagamentos(pastaTds + nome, base).ok());
        base.func1 = casos[i].func1Igual;
        base.mov = casos[i].movIgual;
        ASSERT_TRUE(criarBasePagamentos(pastaIgual + nome, base).ok());
    }
    QString erro;
    const auto servidorTds = ServidorTds::iniciar(pastaTds, "gabinete", "pw", &erro);
    ASSERT_TRUE(servidorTds) << erro.toStdString();

    RelogioFixo relogio;
    const AmbienteCli ambiente{dir.path(), QString("pw"), &relogio};
    for (std::size_t i = 0; i < std::size(casos); ++i) {
        const Caso& caso = casos[i];
        SCOPED_TRACE(caso.nome);
        const auto declarar = [&](const QString& servidor, const QString& ficheiro) {
            return executarCli(
                {"--servidor", servidor, "--utilizador", "gabinete", "--ano", "2024", "--ficheiro",
                 dir.filePath(ficheiro), "--base-dados", QStringLiteral("CASO%1").arg(i)},
                ambiente);
        };
        const ExecucaoCli porTds = declarar(servidorTds->nomeServidor(), QStringLiteral("tds%1.txt").arg(i));
        if (caso.func1Igual.isEmpty()) {
            const QString recusa =
                QStringLiteral("tem 2 números de contribuinte diferentes na tabela FUNC1 (%1)")
                    .arg(caso.nifs);
            EXPECT_EQ(porTds.estado, SaidaFalha);
            EXPECT_TRUE(porTds.erros.contains(recusa)) << porTds.erros.toStdString();
            EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("tds%1.txt").arg(i))));
            const ExecucaoCli embutido =
                declarar("sqlite:" + pastaTds, QStringLiteral("embutido%1.txt").arg(i));
            EXPECT_EQ(embutido.estado, caso.paraNoEmbutido ? SaidaFalha : SaidaEscrito)
                << embutido.erros.toStdString();
            EXPECT_EQ(embutido.erros.contains(recusa), caso.paraNoEmbutido) << embutido.erros.toStdString();
            continue;
        }
        ASSERT_EQ(porTds.estado, SaidaEscrito) << porTds.erros.toStdString();
        const ExecucaoCli igual = declarar("sqlite:" + pastaIgual, QStringLiteral("igual%1.txt").arg(i));
        ASSERT_EQ(igual.estado, SaidaEscrito) << igual.erros.toStdString();
        EXPECT_EQ(lerFicheiro(dir.filePath(QStringLiteral("tds%1.txt").arg(i))),
                  lerFicheiro(dir.filePath(QStringLiteral("igual%1.txt").arg(i))));
    }
}

// A server that fails in the middle of a run (stops answering, drops the
// connection, sends what cannot be read, or a packet whose length cannot
// be): the run ends, says why in Portuguese, at which database of which
// server, and the declaration on disk is untouched.
TEST(DeclaracaoTdsTeste, ServidorQueFalhaAMeioNaoDeixaDeclaracaoIncompleta)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));
    BasePagamentos a;
    a.func1 = {{"1", "100000001"}, {"2", "100000002"}, {"3", "100000003"}};
    a.mov = {{2024, "1", "001", "10.00"}, {2024, "2", "001", "20.00"}, {2024, "3", "001", "30.00"}};
    a.empresa = {{501234567, "0345", "123456789", "987654321"}};
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPA.db", a).ok());
    const QString ficheiro = dir.filePath("modelo10.txt");
    {
        QFile antigo(ficheiro);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write(declaracaoAnterior());
    }

    const std::pair<const char*, const char*> casos[] = {
        {"--silencio-em", "o servidor não respondeu em 2 segundos."},
        {"--fechar-em", "a ligação ao servidor perdeu-se."},
        {"--ilegivel-em", "o controlador ODBC não conseguiu ler a resposta do servidor."},
        {"--comprimento-invalido-em", "o controlador ODBC não conseguiu ler a resposta do servidor."},
    };
    for (const auto& [avaria, explicacao] : casos) {
        SCOPED_TRACE(avaria);
        QString erro;
        const auto servidorTds =
            ServidorTds::iniciar(pasta, "gabinete", "pw", &erro, "127.0.0.1", {avaria, "NFunc ='2'"});
        ASSERT_TRUE(servidorTds) << erro.toStdString();
        RelogioFixo relogio;
        const ExecucaoCli execucao = executarCli(
            {"--servidor", servidorTds->nomeServidor(), "--utilizador", "gabinete", "--tempo-limite", "2",
             "--ano", "2024", "--ficheiro", ficheiro, "--base-dados", "EMPA"},
            AmbienteCli{dir.path(), QString("pw"), &relogio});
        EXPECT_EQ(execucao.estado, SaidaFalha);
        EXPECT_TRUE(execucao.erros.startsWith("A declaração parou na base de dados EMPA.\n"))
            << execucao.erros.toStdString();
        EXPECT_TRUE(execucao.erros.contains("Erro ao consultar a base de dados EMPA do servidor " +
                                            servidorTds->nomeServidor() + ": " + explicacao))
            << execucao.erros.toStdString();
        EXPECT_TRUE(execucao.erros.contains("Nenhum ficheiro foi gravado")) << execucao.erros.toStdString();
        EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
    }
}

// A chosen database that fails at any step of its reading, first or last in
// the choice: the run writes nothing and the previous declaration stays. Only
// EMPA fails (the stand-in's faults are met in that database alone), so a
// file of EMPB alone could have been written.
TEST(DeclaracaoTdsTeste, BaseQueFalhaDeixaADeclaracaoAnterior)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPA.db", empresaA()).ok());
    ASSERT_TRUE(criarBasePagamentos(pasta + "/EMPB.db", empresaB()).ok());
    const QString ficheiro = dir.filePath("modelo10.txt");
    const QStringList parametros{"--nif",     "501234567", "--rep-financas",  "0345",
                                 "--nif-toc", "123456789", "--nif-rep-legal", "987654321"};
    const QStringList ambasAsOrdens[] = {{"EMPB", "EMPA"}, {"EMPA", "EMPB"}};
    struct Caso {
        const char* fase;
        QStringList avaria;
        bool comParametros;  // without them, the first database's company record is read
        QString explicacao;
    };
    const Caso casos[] = {
        {"verificação", {"--falhar-em", "from ParamApl"}, true, "Não foi possível verificar"},
        {"registo da empresa",
         {"--falhar-em", "from Empresa"},
         false,
         "Não foi possível ler os dados da empresa"},
        {"lista de funcionários", {"--falhar-em", "INNER Join FUNC1"}, true, "Erro simulado"},
        {"movimentos", {"--fechar-em", "NFunc ='2'"}, true, "a ligação ao servidor perdeu-se."},
        {"tempo limite", {"--silencio-em", "NFunc ='2'"}, true, "o servidor não respondeu em 1 segundo."},
    };
    for (const Caso& caso : casos) {
        QString erro;
        const auto servidorTds = ServidorTds::iniciar(pasta, "gabinete", "pw", &erro, "127.0.0.1",
                                                      caso.avaria + QStringList{"--avariar-so-em", "EMPA"});
        ASSERT_TRUE(servidorTds) << erro.toStdString();
        for (const QStringList& ordem : ambasAsOrdens) {
            // The company record is read from the first database only.
            if (!caso.comParametros && ordem.first() != "EMPA") continue;
            SCOPED_TRACE(std::string(caso.fase) + ": " + ordem.join(',').toStdString());
            {
                QFile antigo(ficheiro);
                ASSERT_TRUE(antigo.open(QIODevice::WriteOnly | QIODevice::Truncate));
                antigo.write(declaracaoAnterior());
            }
            QStringList argumentos{"--servidor",     servidorTds->nomeServidor(),
                                   "--utilizador",   "gabinete",
                                   "--tempo-limite", "1",
                                   "--ano",          "2024",
                                   "--ficheiro",     ficheiro};
            for (const QString& base : ordem) argumentos << "--base-dados" << base;
            if (caso.comParametros) argumentos += parametros;
            RelogioFixo relogio;
            const ExecucaoCli r = executarCli(argumentos, AmbienteCli{dir.path(), QString("pw"), &relogio});

            EXPECT_EQ(r.estado, SaidaFalha) << r.erros.toStdString();
            EXPECT_TRUE(r.erros.startsWith("A declaração parou na base de dados EMPA.\n"))
                << r.erros.toStdString();
            EXPECT_TRUE(r.erros.contains(caso.explicacao)) << r.erros.toStdString();
            EXPECT_TRUE(r.erros.endsWith("\nNenhum ficheiro foi gravado.\n")) << r.erros.toStdString();
            EXPECT_EQ(lerFicheiro(ficheiro), declaracaoAnterior());
        }
    }
}

}  // namespace
}  // namespace m10::teste
