// The connection contract, run against every engine the system reaches: the
// embedded engine and SQL Server (the stand-in TDS server, through FreeTDS).

#include "declaration/Moeda.h"
#include "platform/motores/Ligacao.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "sample/BaseSqlite.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <optional>

using namespace m10;

namespace {

// One amount as the file stores it and as it must be read back, in ten-thousandths of a unit: for
// example "1234.5678" must read as 12345678 and "-2.5" as -25000. The same stored value goes into
// both the DECIMAL(19,4) column and the MONEY column.
struct Montante {
    QVariant guardado;    // as written to the database file
    qint64 dezMilesimas;  // what it must read back as
};

// The amounts cover the smallest step (0.0001 reads as 1), zero, a negative value and both ends of
// DECIMAL(19,4), ±99999999999.9999, which is fifteen digits in ten-thousandths and fits in qint64.
// With the NULL row appended, EMPA always holds Montantes.size() + 1 rows, which several tests
// count against.
const QList<Montante> Montantes = {
    {QStringLiteral("1234.5678"), 12345678},
    {QStringLiteral("-2.5"), -25000},
    {QStringLiteral("0.0001"), 1},
    {QStringLiteral("99999999999.9999"), 999999999999999},
    {QStringLiteral("-99999999999.9999"), -999999999999999},
    {QStringLiteral("0"), 0},
};

// The credentials the TDS server is started with in SetUp, which definicoes() then hands back to
// it. The embedded engine gets empty credentials instead.
const QString Utilizador = QStringLiteral("m10");
const QString Password = QStringLiteral("segredo");

// The database EMPA: table VALORES(Id, Valor, Salario, Nome), one row per
// amount above and a last row of NULLs.
Estado criarEmpa(const QString& caminho)
{
    TabelaBase valores{QStringLiteral("VALORES"),
                       {{QStringLiteral("Id"), QStringLiteral("INT")},
                        {QStringLiteral("Valor"), QStringLiteral("DECIMAL(19,4)")},
                        {QStringLiteral("Salario"), QStringLiteral("MONEY")},
                        {QStringLiteral("Nome"), QStringLiteral("NVARCHAR(40)")}},
                       {},
                       {}};
    // The pre-increment gives Ids 1, 2, ... in the order of Montantes, so ORDER BY Id walks the
    // list in step. Each name embeds its Id and non-ASCII characters, so a reader can rebuild the
    // expected name from the Id it reads.
    int id = 0;
    for (const Montante& m : Montantes)
        valores.linhas.append({++id, m.guardado, m.guardado, QStringLiteral("Nome %1 çã").arg(id)});
    // The all-NULL row takes the next Id, Montantes.size() + 1 = 7, so it always sorts last.
    valores.linhas.append({++id, QVariant(), QVariant(), QVariant()});
    return gravarBaseSqlite(caminho, {valores});
}

// Each TEST_P runs twice, once with the parameter "sqlite" and once with "tds", as listed in
// INSTANTIATE_TEST_SUITE_P at the end.
class Motor : public testing::TestWithParam<const char*> {
protected:
    // Each test gets a fresh temporary folder holding its own EMPA.db. A failed ASSERT here stops
    // the test before its body runs.
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        const auto criada = criarEmpa(pasta_.filePath(QStringLiteral("EMPA.db")));
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
        // The server is started only for "tds", so servidor_ stays null for the embedded engine.
        // Every use of servidor_ must be guarded by tds().
        if (tds()) {
            QString erro;
            servidor_ = teste::ServidorTds::iniciar(pasta_.path(), Utilizador, Password, &erro);
            ASSERT_TRUE(servidor_) << erro.toStdString();
        }
    }

    // Only the exact text "tds" selects the server; any other parameter counts as the embedded
    // engine.
    bool tds() const { return QLatin1StringView(GetParam()) == QLatin1StringView("tds"); }

    // The embedded engine is addressed as "sqlite:" followed by the folder path, and each database
    // is a file named after it with ".db" in that folder.
    DefinicoesLigacao definicoes() const
    {
        if (tds()) return {servidor_->nomeServidor(), Utilizador, Password};
        return {QStringLiteral("sqlite:") + pasta_.path(), {}, {}};
    }

    // A failure is recorded as non-fatal and nullptr is returned, so every caller must ASSERT_TRUE
    // on the result before using it.
    std::unique_ptr<FonteDados> ligar(const QString& base)
    {
        LigadorServidor ligador(definicoes());
        auto ligacao = ligador.LIgarBd(base);
        EXPECT_TRUE(ligacao.ok()) << ligacao.falha().descricao.toStdString();
        return ligacao ? std::move(*ligacao) : nullptr;
    }

    QTemporaryDir pasta_;
    std::unique_ptr<teste::ServidorTds> servidor_;
};

TEST_P(Motor, LeMontantesExatosNulosENomesDeColunaSemDistinguirMaiusculas)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto registos = bd->Consultar(QStringLiteral("SELECT Id, Valor, Salario, Nome FROM VALORES ORDER BY Id"));
    ASSERT_TRUE(registos.ok()) << registos.falha().descricao.toStdString();
    // The extra row is the all-NULL one.
    ASSERT_EQ(registos->contagemRegistos(), Montantes.size() + 1);
    for (const Montante& m : Montantes) {
        ASSERT_FALSE(registos->fim());
        // The names are asked for in cases other than the declared "Valor" and "Salario", so a
        // lookup that respected case would fail here.
        for (const auto coluna : {u"VALOR", u"salario"}) {
            const auto valor = registos->valor(coluna);
            ASSERT_TRUE(valor.ok());
            // deValor turns whatever type the engine produced into ten-thousandths. If it refuses,
            // the text of the value is printed to show what came back.
            const auto moeda = Moeda::deValor(*valor);
            ASSERT_TRUE(moeda.ok()) << valor->emTexto().toStdString();
            EXPECT_EQ(moeda->dezMilesimas(), m.dezMilesimas)
                << m.guardado.toString().toStdString() << " read as " << valor->nomeTipo().toStdString()
                << " " << valor->emTexto().toStdString();
        }
        // "ID" and "nome" are again asked for in a different case from the declared names.
        EXPECT_EQ(registos->valor(u"nome")->emTexto(),
                  QStringLiteral("Nome %1 çã").arg(registos->valor(u"ID")->valorInteiro()));
        registos->seguinte();
    }
    // After the loop the cursor sits on the NULL row, the last one.
    for (const auto coluna : {u"Valor", u"Salario", u"Nome"}) EXPECT_TRUE(registos->valor(coluna)->nulo());
    registos->seguinte();
    // Moving past the last row must set fim().
    EXPECT_TRUE(registos->fim());
    bd->Fechar();
}

// Value in, value out, on both engines: every text whole whatever its length
// and characters, every number exact by its type, or a clear refusal where
// an amount is read. A case names the declared column type, the value the
// file holds, and what the program must read from it.
TEST_P(Motor, CadaValorChegaIntactoOuERecusado)
{
    // One stored value, the declared type of its column, and what it must read as both as text and
    // as an amount.
    struct Caso {
        const char* nome;
        QString tipo;
        QVariant guardado;
        std::optional<QString> texto;        // as a text reader sees it (nullopt: not checked)
        std::optional<qint64> dezMilesimas;  // as an amount; nullopt: refused as an amount
    };
    // 4,002 characters, past NVARCHAR's 4,000-character limit for a sized column. It ends in a
    // non-ASCII character so that a cut or mangled tail shows.
    const QString longo = QString(4001, u'x') + QStringLiteral("é");
    const QString empresaLonga = QString(5000, u'E');
    // Read these as rules. A FLOAT or REAL must read as its shortest decimal (0.1 gives 1000, not
    // a binary expansion). 1e-5 rounds to 0 ten-thousandths. An INT multiplies out exactly
    // (2147483647 gives 21474836470000). The BIGINT 9007199254740993 must come back exactly as
    // text, but as an amount it would be about 9.0e19, beyond qint64, so it must be refused. Text
    // with a comma and a currency sign is refused as an amount.
    const Caso casos[] = {
        {"nvarchar at full width", "NVARCHAR(4)", QStringLiteral("José"), QStringLiteral("José"),
         std::nullopt},
        {"euro at full width", "NVARCHAR(9)", QStringLiteral("12345678€"), QStringLiteral("12345678€"),
         std::nullopt},
        {"euro inside", "NVARCHAR(9)", QStringLiteral("1234567€9"), QStringLiteral("1234567€9"),
         std::nullopt},
        {"four non-ASCII", "NVARCHAR(4)", QStringLiteral("Š€çé"), QStringLiteral("Š€çé"), std::nullopt},
        {"over 4,000 characters", "NVARCHAR", longo, longo, std::nullopt},
        {"5,000 characters", "NVARCHAR", empresaLonga, empresaLonga, std::nullopt},
        {"empty text", "NVARCHAR(9)", QString(""), QString(), std::nullopt},
        {"null text", "NVARCHAR(9)", QVariant(QMetaType(QMetaType::QString)), QString(), std::nullopt},
        {"text that is a number", "NVARCHAR(20)", QStringLiteral("1234.5678"), QStringLiteral("1234.5678"),
         12345678},
        {"float 0.1", "FLOAT", 0.1, QStringLiteral("0.1"), 1000},
        {"float 2.675", "FLOAT", 2.675, QStringLiteral("2.675"), 26750},
        {"float 1e-5", "FLOAT", 1e-5, std::nullopt, 0},
        {"float 123.45", "FLOAT", 123.45, QStringLiteral("123.45"), 1234500},
        {"real 2.675", "REAL", 2.675, QStringLiteral("2.675"), 26750},
        {"real 0.1", "REAL", 0.1, QStringLiteral("0.1"), 1000},
        {"money", "MONEY", QStringLiteral("12.3456"), std::nullopt, 123456},
        {"money, large", "MONEY", QStringLiteral("-12345678901.2345"), std::nullopt, -123456789012345},
        {"smallmoney", "SMALLMONEY", QStringLiteral("-214748.3648"), std::nullopt, -2147483648},
        {"decimal(19,4)", "DECIMAL(19,4)", QStringLiteral("99999999999.9999"), std::nullopt, 999999999999999},
        {"decimal, one ten-thousandth", "DECIMAL(19,4)", QStringLiteral("-0.0001"), std::nullopt, -1},
        {"decimal(9,0) tax number", "DECIMAL(9,0)", 501234567, QStringLiteral("501234567"), 5012345670000},
        {"int", "INT", 2147483647, QStringLiteral("2147483647"), 21474836470000},
        {"bigint beyond a double", "BIGINT", qint64(9007199254740993), QStringLiteral("9007199254740993"),
         std::nullopt},
        {"null amount", "DECIMAL(19,4)", QVariant(QMetaType(QMetaType::QString)), QString(), std::nullopt},
        {"text that is not a number", "NVARCHAR(20)", QStringLiteral("12,50 €"), QStringLiteral("12,50 €"),
         std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        // The case's index in the array, taken by pointer difference, names its own database
        // ("V0", "V1", ...). This way no case reads another case's file.
        const QString base = QStringLiteral("V%1").arg(&caso - casos);
        const TabelaBase tabela{
            QStringLiteral("T"),
            {{QStringLiteral("Id"), QStringLiteral("INT")}, {QStringLiteral("V"), caso.tipo}},
            {{1, caso.guardado}},
            {}};
        ASSERT_TRUE(gravarBaseSqlite(pasta_.filePath(base + QStringLiteral(".db")), {tabela}).ok());
        auto bd = ligar(base);
        ASSERT_TRUE(bd);
        auto registos = bd->Consultar(QStringLiteral("SELECT V FROM T"));
        ASSERT_TRUE(registos.ok()) << registos.falha().descricao.toStdString();
        ASSERT_EQ(registos->contagemRegistos(), 1);
        const auto valor = registos->valor(u"V");
        ASSERT_TRUE(valor.ok());
        // A case with no expected text checks only the amount.
        if (caso.texto) {
            EXPECT_EQ(valor->emTexto(), *caso.texto) << valor->nomeTipo().toStdString();
        }
        const auto montante = Moeda::deValor(*valor);
        if (caso.dezMilesimas) {
            ASSERT_TRUE(montante.ok()) << montante.falha().descricao.toStdString();
            EXPECT_EQ(montante->dezMilesimas(), *caso.dezMilesimas);
        } else {
            // If the value is wrongly accepted, the amount read is printed. A refusal must also
            // carry a description.
            ASSERT_FALSE(montante.ok()) << montante->dezMilesimas();
            EXPECT_FALSE(montante.falha().descricao.isEmpty());
        }
        bd->Fechar();
    }
}

// Here a second query runs while the first result is still being walked on the same connection.
// Both must stay live, and the outer walk must still reach all Montantes.size() + 1 rows.
TEST_P(Motor, DoisResultadosVivosNaMesmaLigacao)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto todos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES ORDER BY Id"));
    ASSERT_TRUE(todos.ok());
    int lidos = 0;
    for (; !todos->fim(); todos->seguinte()) {
        const int id = static_cast<int>(todos->valor(u"Id")->valorInteiro());
        auto um = bd->Consultar(QStringLiteral("SELECT Nome FROM VALORES WHERE Id = %1").arg(id));
        ASSERT_TRUE(um.ok());
        ASSERT_EQ(um->contagemRegistos(), 1);
        ++lidos;
    }
    EXPECT_EQ(lidos, Montantes.size() + 1);
    // An empty result still reports its columns, looked up without regard to case, and is at its
    // end straight away.
    auto vazio = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES WHERE Id < 0"));
    ASSERT_TRUE(vazio.ok());
    EXPECT_EQ(vazio->contagemRegistos(), 0);
    EXPECT_TRUE(vazio->fim());
    EXPECT_TRUE(vazio->temColuna(u"id"));
}

// Several queries at once: each one's rows handed over in order under its
// own index, whatever request carried it (two a request on SQL Server, so
// that the five go in three), a query without rows among others, a quote
// inside a literal. The receiver may stop the sequence; a query that fails
// stops it there, with its own failure, after the rows of those before it.
TEST_P(Motor, VariasConsultasChegamPorOrdemCadaUmaComOsSeusRegistos)
{
    // At most two queries go to the server in one request, within 64 KiB, so the five queries go
    // in three requests. The embedded engine takes the same settings.
    DefinicoesLigacao porPedido = definicoes();
    porPedido.limites = {2, 64 * 1024};
    auto ligada = LigadorServidor(porPedido).LIgarBd(QStringLiteral("EMPA"));
    ASSERT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
    FonteDados& bd = **ligada;
    const auto consulta = [](const QString& condicao) {
        return QStringLiteral("SELECT Id, Nome FROM VALORES WHERE %1 ORDER BY Id").arg(condicao);
    };
    // The fourth literal holds a doubled quote and a semicolon, which must not split or end that
    // query.
    const QStringList textos = {consulta("Id = 2"), consulta("Id < 0"), consulta("Id IN (1, 3)"),
                                consulta("Nome <> 'a''b;c' AND Id = 4"), consulta("Id = 5")};

    QList<std::pair<qsizetype, QList<qint64>>> recebidos;
    // This receiver reads every row of a result and returns true so that the sequence goes on.
    const auto receber = [&recebidos](qsizetype indice, LinhasConsulta& registos) {
        QList<qint64> ids;
        for (; !registos.fim(); registos.seguinte()) ids.append(registos.valor(u"Id")->valorInteiro());
        recebidos.append({indice, ids});
        return true;
    };
    const Estado todas = bd.ConsultarVarias(textos, receber);
    ASSERT_TRUE(todas.ok()) << todas.falha().descricao.toStdString();
    // Index 1 matches no rows and must still be handed over, with an empty list.
    const QList<std::pair<qsizetype, QList<qint64>>> esperados = {
        {0, {2}}, {1, {}}, {2, {1, 3}}, {3, {4}}, {4, {5}}};
    EXPECT_EQ(recebidos, esperados);

    // Stopped by the receiver after the third.
    recebidos.clear();
    // Returning false after index 2 stops the sequence with success, so exactly the first three
    // results arrive.
    const Estado paradas = bd.ConsultarVarias(textos, [&](qsizetype indice, LinhasConsulta& registos) {
        receber(indice, registos);
        return indice < 2;
    });
    ASSERT_TRUE(paradas.ok()) << paradas.falha().descricao.toStdString();
    EXPECT_EQ(recebidos, esperados.first(3));

    // The fourth fails: three handed over, its failure told, the connection still usable.
    recebidos.clear();
    // The fourth query names a table that does not exist. The call fails with that name in its
    // description, only the first three results are handed over, and the same connection must
    // still answer a query afterwards.
    QStringList comFalha = textos;
    comFalha[3] = QStringLiteral("SELECT Id FROM MOVX");
    const Estado falhada = bd.ConsultarVarias(comFalha, receber);
    ASSERT_FALSE(falhada.ok());
    EXPECT_TRUE(falhada.falha().descricao.contains(QStringLiteral("MOVX")))
        << falhada.falha().descricao.toStdString();
    EXPECT_EQ(recebidos, esperados.first(3));
    EXPECT_TRUE(bd.Consultar(QStringLiteral("SELECT Id FROM VALORES")).ok());
}

TEST_P(Motor, TabelaDesconhecidaChegaComONomeDaBaseEOTextoDoMotor)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto registos = bd->Consultar(QStringLiteral("SELECT * FROM MOVX"));
    ASSERT_FALSE(registos.ok());
    const QString descricao = registos.falha().descricao;
    // A SQL Server's failure names the server too: an office may have several.
    const QString lead = tds() ? QStringLiteral("Erro ao consultar a base de dados EMPA do servidor %1: ")
                                     .arg(servidor_->nomeServidor())
                               : QStringLiteral("Erro ao consultar a base de dados EMPA: ");
    // The description starts with the database name (and the server name on TDS), followed by the
    // engine's own text. It must hold no square brackets, the form ODBC uses to prefix the
    // component that raised a message.
    EXPECT_TRUE(descricao.startsWith(lead)) << descricao.toStdString();
    EXPECT_TRUE(descricao.contains(QStringLiteral("MOVX")));
    EXPECT_FALSE(descricao.contains(u'[')) << descricao.toStdString();
    if (tds()) {
        // 208 is SQL Server's error number for an invalid object name.
        EXPECT_EQ(registos.falha().numero, 208);
        EXPECT_TRUE(descricao.contains(QStringLiteral("Invalid object name 'MOVX'")))
            << descricao.toStdString();
    } else {
        // The embedded engine only has to report some nonzero number.
        EXPECT_NE(registos.falha().numero, 0);
    }
    // The connection is still usable.
    EXPECT_TRUE(bd->Consultar(QStringLiteral("SELECT Id FROM VALORES")).ok());
}

// The connection is read-only. Both a DELETE and a CREATE must be refused, and the rows must stay
// the same.
TEST_P(Motor, NuncaEscreveNaBaseDeDados)
{
    const QString ficheiro = pasta_.filePath(QStringLiteral("EMPA.db"));
    const QDateTime antes = QFileInfo(ficheiro).lastModified();
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    EXPECT_FALSE(bd->Consultar(QStringLiteral("DELETE FROM VALORES")).ok());
    EXPECT_FALSE(bd->Consultar(QStringLiteral("CREATE TABLE NOVA (A INT)")).ok());
    auto registos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES"));
    ASSERT_TRUE(registos.ok());
    EXPECT_EQ(registos->contagemRegistos(), Montantes.size() + 1);
    bd->Fechar();
    // The file's modification time is compared after Fechar, so that nothing written on close
    // escapes the check.
    EXPECT_EQ(QFileInfo(ficheiro).lastModified(), antes);
}

// Asking for a database that does not exist must fail with its name, and on the embedded engine it
// must not leave a new file behind. On TDS, 4060 is SQL Server's error for a database that cannot
// be opened.
TEST_P(Motor, BaseInexistenteFalhaSemCriarFicheiro)
{
    LigadorServidor ligador(definicoes());
    auto ligacao = ligador.LIgarBd(QStringLiteral("EMPZ"));
    ASSERT_FALSE(ligacao.ok());
    EXPECT_TRUE(ligacao.falha().descricao.contains(QStringLiteral("EMPZ")))
        << ligacao.falha().descricao.toStdString();
    if (tds()) {
        EXPECT_EQ(ligacao.falha().numero, 4060);
        EXPECT_EQ(ligacao.falha().causa, Causa::BaseInacessivel);
        EXPECT_TRUE(ligacao.falha().descricao.contains(
            QStringLiteral("base de dados EMPZ do servidor %1").arg(servidor_->nomeServidor())))
            << ligacao.falha().descricao.toStdString();
        EXPECT_TRUE(ligacao.falha().descricao.contains(QStringLiteral("não existe nesse servidor")))
            << ligacao.falha().descricao.toStdString();
    }
    // This is checked on both engines.
    EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("EMPZ.db"))));
}

TEST_P(Motor, ConsultarDepoisDeFecharFalha)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    bd->Fechar();
    // Once closed, the connection refuses queries, and closing it a second time must do no harm.
    EXPECT_FALSE(bd->Consultar(QStringLiteral("SELECT 1")).ok());
    bd->Fechar();
}

// The embedded list is sorted by name whatever order the files were made in (EMPA, EMPB, then
// AAA), and it skips files that are not ".db". On TDS the four system databases come first, in the
// order the server gives them.
TEST_P(Motor, ListaAsBasesEVerificaOLogin)
{
    ASSERT_TRUE(criarEmpa(pasta_.filePath(QStringLiteral("EMPB.db"))).ok());
    ASSERT_TRUE(criarEmpa(pasta_.filePath(QStringLiteral("AAA.db"))).ok());
    QFile outro(pasta_.filePath(QStringLiteral("notas.txt")));
    // Opening for writing creates an empty non-database file in the folder.
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    const auto bases = listarBasesDados(definicoes());
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    QStringList esperadas = {QStringLiteral("AAA"), QStringLiteral("EMPA"), QStringLiteral("EMPB")};
    if (tds())
        esperadas = QStringList{QStringLiteral("master"), QStringLiteral("tempdb"), QStringLiteral("model"),
                                QStringLiteral("msdb")} +
                    esperadas;
    EXPECT_EQ(*bases, esperadas);
    const auto login = verificarLogin(definicoes());
    EXPECT_TRUE(login.ok()) << login.falha().descricao.toStdString();
}

// A folder of the embedded engine: what is listed opens and what opens is
// listed, on a system whose file names ignore case as on one that keeps it.
TEST(PastaEmbutida, SoUmNomeTerminadoEmPontoDbEUmaBaseDeDados)
{
    // Only a name ending in lowercase ".db" counts, so "UP.DB" and "Misto.Db" are neither listed
    // nor opened, whether or not the file system ignores case.
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    for (const char* nome : {"UP.DB", "Misto.Db", "certa.db"})
        ASSERT_TRUE(criarEmpa(pasta.filePath(QString::fromLatin1(nome))).ok()) << nome;
    const DefinicoesLigacao definicoes{QStringLiteral("sqlite:") + pasta.path(), {}, {}};
    const auto bases = listarBasesDados(definicoes);
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    EXPECT_EQ(*bases, QStringList{QStringLiteral("certa")});
    // ficheirosBasesDados returns the full path of each listed database file.
    EXPECT_EQ(ficheirosBasesDados(definicoes), QStringList{pasta.filePath(QStringLiteral("certa.db"))});

    LigadorServidor ligador(definicoes);
    auto certa = ligador.LIgarBd(QStringLiteral("certa"));
    ASSERT_TRUE(certa.ok()) << certa.falha().descricao.toStdString();
    (*certa)->Fechar();
    // "CERTA" must fail too, even where the file system would open certa.db under that name.
    for (const QString& nome : {QStringLiteral("UP"), QStringLiteral("Misto"), QStringLiteral("CERTA")}) {
        const auto ligacao = ligador.LIgarBd(nome);
        ASSERT_FALSE(ligacao.ok()) << nome.toStdString();
        EXPECT_TRUE(
            ligacao.falha().descricao.startsWith(QStringLiteral("A base de dados %1 não existe").arg(nome)))
            << ligacao.falha().descricao.toStdString();
    }
}

// The parameter text doubles as the suffix of each test's name, for example
// "Motores/Motor.NuncaEscreveNaBaseDeDados/tds".
INSTANTIATE_TEST_SUITE_P(Motores, Motor, testing::Values("sqlite", "tds"),
                         [](const testing::TestParamInfo<const char*>& motor) {
                             return std::string(motor.param);
                         });

}  // namespace
