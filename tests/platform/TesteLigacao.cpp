// The connection contract, run against every engine the system reaches.

#include "declaration/Moeda.h"
#include "platform/BaseSqlite.h"
#include "platform/Ligacao.h"
#include "platform/LigadorServidor.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

struct Montante {
    QVariant guardado;      // as written to the database file; null is NULL
    qint64 dezMilesimas;    // what it must read back as
};

const QList<Montante> Montantes = {
    {QStringLiteral("1234.5678"), 12345678},
    {QStringLiteral("-2.5"), -25000},
    {QStringLiteral("0.0001"), 1},
    {QStringLiteral("99999999999.9999"), 999999999999999},
    {QStringLiteral("0"), 0},
};

// A folder with the database EMPA: table VALORES(Id, Valor, Nome), one row per
// amount above and a last row of NULLs.
class Motor : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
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
        const auto gravada = GravarBaseSqlite(pasta_.filePath(QStringLiteral("EMPA.db")), {valores});
        ASSERT_TRUE(gravada.ok()) << gravada.falha().descricao.toStdString();
    }

    DefinicoesLigacao definicoes() const { return {QStringLiteral("sqlite:") + pasta_.path(), {}, {}}; }

    std::unique_ptr<FonteDados> ligar(const QString& base)
    {
        LigadorServidor ligador(definicoes());
        auto ligacao = ligador.LIgarBd(base);
        EXPECT_TRUE(ligacao.ok()) << ligacao.falha().descricao.toStdString();
        return ligacao ? std::move(*ligacao) : nullptr;
    }

    QTemporaryDir pasta_;
};

TEST_F(Motor, LeMontantesExatosNulosENomesDeColunaSemDistinguirMaiusculas)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto registos = bd->Consultar(QStringLiteral("SELECT Id, Valor, Salario, Nome FROM VALORES ORDER BY Id"));
    ASSERT_TRUE(registos.ok()) << registos.falha().descricao.toStdString();
    ASSERT_EQ(registos->ContagemRegistos(), Montantes.size() + 1);
    for (const Montante& m : Montantes) {
        ASSERT_FALSE(registos->Fim());
        for (const auto coluna : {u"VALOR", u"salario"}) {
            const auto valor = registos->Valor(coluna);
            ASSERT_TRUE(valor.ok());
            const auto moeda = Moeda::deValor(*valor);
            ASSERT_TRUE(moeda.ok()) << valor->toString().toStdString();
            EXPECT_EQ(moeda->dezMilesimas(), m.dezMilesimas) << m.guardado.toString().toStdString();
        }
        EXPECT_EQ(registos->Valor(u"nome")->toString(),
                  QStringLiteral("Nome %1 çã").arg(registos->Valor(u"ID")->toInt()));
        registos->Seguinte();
    }
    for (const auto coluna : {u"Valor", u"Salario", u"Nome"}) EXPECT_TRUE(registos->Valor(coluna)->isNull());
    registos->Seguinte();
    EXPECT_TRUE(registos->Fim());
    bd->Fechar();
}

TEST_F(Motor, DoisResultadosVivosNaMesmaLigacao)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto todos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES ORDER BY Id"));
    ASSERT_TRUE(todos.ok());
    int lidos = 0;
    for (; !todos->Fim(); todos->Seguinte()) {
        const int id = todos->Valor(u"Id")->toInt();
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
    EXPECT_TRUE(vazio->TemColuna(u"id"));
}

TEST_F(Motor, TabelaDesconhecidaChegaComONomeDaBaseEOTextoDoMotor)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    auto registos = bd->Consultar(QStringLiteral("SELECT * FROM MOVX"));
    ASSERT_FALSE(registos.ok());
    EXPECT_TRUE(registos.falha().descricao.startsWith(QStringLiteral("Erro ao consultar a base de dados EMPA: ")))
        << registos.falha().descricao.toStdString();
    EXPECT_TRUE(registos.falha().descricao.contains(QStringLiteral("MOVX")));
    EXPECT_NE(registos.falha().numero, 0);
}

TEST_F(Motor, NuncaEscreveNaBaseDeDados)
{
    const QString ficheiro = pasta_.filePath(QStringLiteral("EMPA.db"));
    const QDateTime antes = QFileInfo(ficheiro).lastModified();
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    EXPECT_FALSE(bd->Consultar(QStringLiteral("DELETE FROM VALORES")).ok());
    EXPECT_FALSE(bd->Consultar(QStringLiteral("CREATE TABLE NOVA (A INT)")).ok());
    auto registos = bd->Consultar(QStringLiteral("SELECT Id FROM VALORES"));
    ASSERT_TRUE(registos.ok());
    EXPECT_EQ(registos->ContagemRegistos(), Montantes.size() + 1);
    bd->Fechar();
    EXPECT_EQ(QFileInfo(ficheiro).lastModified(), antes);
}

TEST_F(Motor, BaseInexistenteFalhaSemCriarFicheiro)
{
    LigadorServidor ligador(definicoes());
    auto ligacao = ligador.LIgarBd(QStringLiteral("EMPZ"));
    ASSERT_FALSE(ligacao.ok());
    EXPECT_TRUE(ligacao.falha().descricao.contains(QStringLiteral("EMPZ")));
    EXPECT_FALSE(QFileInfo::exists(pasta_.filePath(QStringLiteral("EMPZ.db"))));
    for (const QString& nome : {QStringLiteral("../EMPA"), QStringLiteral("a/b"), QString()})
        EXPECT_FALSE(ligador.LIgarBd(nome).ok()) << nome.toStdString();
}

TEST_F(Motor, ConsultarDepoisDeFecharFalha)
{
    auto bd = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(bd);
    bd->Fechar();
    EXPECT_FALSE(bd->Consultar(QStringLiteral("SELECT 1")).ok());
    bd->Fechar();
}

}  // namespace
