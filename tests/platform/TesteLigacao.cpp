// The connection contract, run against every engine the system reaches: the
// embedded engine and SQL Server (the stand-in TDS server, through FreeTDS).

#include "declaration/Moeda.h"
#include "platform/BaseSqlite.h"
#include "platform/Ligacao.h"
#include "platform/LigadorServidor.h"
#include "platform/OperacoesServidor.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// Amounts in ten-thousandths: "1234.5678" is 12345678 and "-2.5" is -25000.
struct Montante {
    QVariant guardado;    // as written to the database file
    qint64 dezMilesimas;  // what it must read back as
};

// Includes both extremes of fifteen significant digits, ±99999999999.9999, and zero.
const QList<Montante> Montantes = {
    {QStringLiteral("1234.5678"), 12345678},
    {QStringLiteral("-2.5"), -25000},
    {QStringLiteral("0.0001"), 1},
    {QStringLiteral("99999999999.9999"), 999999999999999},
    {QStringLiteral("-99999999999.9999"), -999999999999999},
    {QStringLiteral("0"), 0},
};

const QString Utilizador = QStringLiteral("m10");
const QString Password = QStringLiteral("segredo");

// The database EMPA: table VALORES(Id, Valor, Salario, Nome), one row per
// amount above and a last row of NULLs.
Estado CriarEmpa(const QString& caminho)
{
    // Ids run 1 to 6 over Montantes. Each name embeds its id, for example "Nome 3 çã". Row 7 holds
    // NULLs in every column except Id.
    TabelaBase valores{QStringLiteral("VALORES"),
                       {{QStringLiteral("Id"), QStringLiteral("INT")},
                        {QStringLiteral("Valor"), QStringLiteral("DECIMAL(19,4)")},
                        {QStringLiteral("Salario"), QStringLiteral("MONEY")},
                        {QStringLiteral("Nome"), QStringLiteral("NVARCHAR(40)")}},
                       {},
                       {}};
    int id = 0;
    for (const Montante& m : Montantes)
        valores.linhas.append({++id, m.guardado, m.guardado, QStringLiteral("Nome %1 çã").arg(id)});
    valores.linhas.append({++id, QVariant(), QVariant(), QVariant()});
    return GravarBaseSqlite(caminho, {valores});
}

// Runs each test once with "sqlite" and once with "tds". For "tds", SetUp also starts ServidorTds
// over the same folder, so both engines read the same EMPA.db.
class Motor : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        const auto criada = CriarEmpa(pasta_.filePath(QStringLiteral("EMPA.db")));
        ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
        if (tds()) {
            QString erro;
            servidor_ = teste::ServidorTds::Iniciar(pasta_.path(), Utilizador, Password, &erro);
            ASSERT_TRUE(servidor_) << erro.toStdString();
        }
    }

    bool tds() const { return QLatin1StringView(GetParam()) == QLatin1StringView("tds"); }

    DefinicoesLigacao definicoes() const
    {
        if (tds()) return {servidor_->nomeServidor(), Utilizador, Password};
        // The embedded engine is selected by the "sqlite:" prefix followed by the folder path,
        // with no credentials.
        return {QStringLiteral("sqlite:") + pasta_.path(), {}, {}};
    }

    std::unique_ptr<FonteDados> ligar(const QString& base)
    {
        LigadorServidor ligador(definicoes());
        auto ligacao = ligador.LIgarBd(base);
        EXPECT_TRUE(ligacao.ok()) << ligacao.falha().descricao.toStdString();
        // A failed connection is reported but returns nullptr, so callers must ASSERT on the
        // pointer.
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
    ASSERT_EQ(registos->ContagemRegistos(), Montantes.size() + 1);
    for (const Montante& m : Montantes) {
        ASSERT_FALSE(registos->Fim());
        // The column names are deliberately cased differently from the query's, to show that
        // lookups ignore case. The DECIMAL and the MONEY column must give the same
        // ten-thousandths.
        for (const auto coluna : {u"VALOR", u"salario"}) {
            const auto valor = registos->Valor(coluna);
            ASSERT_TRUE(valor.ok());
            const auto moeda = Moeda::deValor(*valor);
            ASSERT_TRUE(moeda.ok()) << valor->emTexto().toStdString();
            EXPECT_EQ(moeda->dezMilesimas(), m.dezMilesimas)
                << m.guardado.toString().toStdString() << " read as " << valor->nomeTipo().toStdString() << " "
                << valor->emTexto().toStdString();
        }
        EXPECT_EQ(registos->Valor(u"nome")->emTexto(),
                  QStringLiteral("Nome %1 çã").arg(registos->Valor(u"ID")->valorInteiro()));
        registos->Seguinte();
    }
    // After the six amount rows the cursor sits on row 7, whose three columns must all be NULL.
    for (const auto coluna : {u"Valor", u"Salario", u"Nome"}) EXPECT_TRUE(registos->Valor(coluna)->nulo());
    registos->Seguinte();
    EXPECT_TRUE(registos->Fim());
    bd->Fechar();
}

TEST_P(Motor, DoisResultadosVivosNaMesmaLigacao)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto todos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES ORDER BY Id"));
    ASSERT_TRUE(todos.ok());
    int lidos = 0;
    // The outer result stays open while each inner query runs on the same connection.
    for (; !todos->Fim(); todos->Seguinte()) {
        const int id = static_cast<int>(todos->Valor(u"Id")->valorInteiro());
        auto um = bd->Consultar(QStringLiteral("SELECT Nome FROM VALORES WHERE Id = %1").arg(id));
        ASSERT_TRUE(um.ok());
        ASSERT_EQ(um->ContagemRegistos(), 1);
        ++lidos;
    }
    EXPECT_EQ(lidos, Montantes.size() + 1);
    auto vazio = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES WHERE Id < 0"));
    ASSERT_TRUE(vazio.ok());
    EXPECT_EQ(vazio->ContagemRegistos(), 0);
    EXPECT_TRUE(vazio->Fim());
    // An empty result must still know its columns.
    EXPECT_TRUE(vazio->TemColuna(u"id"));
}

TEST_P(Motor, TabelaDesconhecidaChegaComONomeDaBaseEOTextoDoMotor)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto registos = bd->Consultar(QStringLiteral("SELECT * FROM MOVX"));
    ASSERT_FALSE(registos.ok());
    const QString descricao = registos.falha().descricao;
    EXPECT_TRUE(descricao.startsWith(QStringLiteral("Erro ao consultar a base de dados EMPA: ")))
        << descricao.toStdString();
    EXPECT_TRUE(descricao.contains(QStringLiteral("MOVX")));
    // No '[' may appear, so driver prefixes such as "[FreeTDS]" must be stripped from the text.
    EXPECT_FALSE(descricao.contains(u'[')) << descricao.toStdString();
    if (tds()) {
        EXPECT_EQ(registos.falha().numero, 208);
        EXPECT_TRUE(descricao.contains(QStringLiteral("Invalid object name 'MOVX'")))
            << descricao.toStdString();
    } else {
        EXPECT_NE(registos.falha().numero, 0);
    }
    // The connection is still usable.
    EXPECT_TRUE(bd->Consultar(QStringLiteral("SELECT Id FROM VALORES")).ok());
}

TEST_P(Motor, NuncaEscreveNaBaseDeDados)
{
    const QString ficheiro = pasta_.filePath(QStringLiteral("EMPA.db"));
    const QDateTime antes = QFileInfo(ficheiro).lastModified();
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    // Both writes must be refused. The row count and the file's modification time then show that
    // nothing changed.
    EXPECT_FALSE(bd->Consultar(QStringLiteral("DELETE FROM VALORES")).ok());
    EXPECT_FALSE(bd->Consultar(QStringLiteral("CREATE TABLE NOVA (A INT)")).ok());
    auto registos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES"));
    ASSERT_TRUE(registos.ok());
    EXPECT_EQ(registos->ContagemRegistos(), Montantes.size() + 1);
    bd->Fechar();
    EXPECT_EQ(QFileInfo(ficheiro).lastModified(), antes);
}

// SQLite creates a missing file when opening it by default. The final check ensures that asking
// for EMPZ leaves no EMPZ.db behind.
TEST_P(Motor, BaseInexistenteFalhaSemCriarFicheiro)
{
    LigadorServidor ligador(definicoes());
    auto ligacao = ligador.LIgarBd(QStringLiteral("EMPZ"));
    ASSERT_FALSE(ligacao.ok());
    EXPECT_TRUE(ligacao.falha().descricao.contains(QStringLiteral("EMPZ")))
        << ligacao.falha().descricao.toStdString();
    if (tds()) {
        EXPECT_EQ(ligacao.falha().numero, 4060);
    }
    EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("EMPZ.db"))));
}

TEST_P(Motor, ConsultarDepoisDeFecharFalha)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    bd->Fechar();
    EXPECT_FALSE(bd->Consultar(QStringLiteral("SELECT 1")).ok());
    // A second Fechar on a closed connection must be tolerated.
    bd->Fechar();
}

TEST_P(Motor, ListaAsBasesEVerificaOLogin)
{
    ASSERT_TRUE(CriarEmpa(pasta_.filePath(QStringLiteral("EMPB.db"))).ok());
    ASSERT_TRUE(CriarEmpa(pasta_.filePath(QStringLiteral("AAA.db"))).ok());
    // A non-database file in the folder must not be listed. The files were created in the order
    // EMPA, EMPB, AAA but are expected in name order, after the four system databases for tds.
    QFile outro(pasta_.filePath(QStringLiteral("notas.txt")));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    const auto bases = ListarBasesDados(definicoes());
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    QStringList esperadas = {QStringLiteral("AAA"), QStringLiteral("EMPA"), QStringLiteral("EMPB")};
    if (tds())
        esperadas = QStringList{QStringLiteral("master"), QStringLiteral("tempdb"), QStringLiteral("model"),
                                QStringLiteral("msdb")} +
                    esperadas;
    EXPECT_EQ(*bases, esperadas);
    const auto login = VerificarLogin(definicoes());
    EXPECT_TRUE(login.ok()) << login.falha().descricao.toStdString();
}

// Names each instance after its parameter, so the test names end in "sqlite" or "tds".
INSTANTIATE_TEST_SUITE_P(Motores, Motor, testing::Values("sqlite", "tds"),
                         [](const testing::TestParamInfo<const char*>& motor) {
                             return std::string(motor.param);
                         });

}  // namespace
