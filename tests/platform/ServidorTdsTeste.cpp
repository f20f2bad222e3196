// The stand-in SQL Server, read through the same driver stack the product uses (QODBC, unixODBC,
// FreeTDS): exact decimals, NULLs, accented text and the server's own list of databases.

#include "support/ServidorTeste.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

using namespace m10::teste;

namespace {

// Creates DIR/NOME.db with the statements given, through the embedded engine.
void CriarBase(const QString& caminho, const QStringList& instrucoes)
{
    // A fresh connection name per call keeps this connection apart from others in Qt's global
    // registry. The inner scope destroys `base` and `consulta` before removeDatabase, which Qt
    // requires so that no handle still uses the connection.
    const QString nome = QUuid::createUuid().toString();
    {
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), nome);
        base.setDatabaseName(caminho);
        ASSERT_TRUE(base.open()) << base.lastError().text().toStdString();
        QSqlQuery consulta(base);
        for (const QString& instrucao : instrucoes)
            ASSERT_TRUE(consulta.exec(instrucao)) << consulta.lastError().text().toStdString();
    }
    QSqlDatabase::removeDatabase(nome);
}

// SetUp writes two SQLite files into a temporary folder. It then starts ServidorTds over that
// folder with the same user and password that Ligar sends. The list test expects EMPA and EMPB
// among the server's databases, one per file.
class ServidorTdsTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        CriarBase(pasta_.filePath(QStringLiteral("EMPB.db")), {QStringLiteral("CREATE TABLE X (A INT)")});
        // The amounts go in as text, as an exact decimal should; the declared types drive what the
        // server reports.
        CriarBase(
            pasta_.filePath(QStringLiteral("EMPA.db")),
            {QStringLiteral("CREATE TABLE V (Id INT, Valor DECIMAL(19,4), Quantia MONEY, Nome NVARCHAR(40))"),
             QStringLiteral("INSERT INTO V VALUES (1, '1234.5678', '1234.5678', 'Repartição')"),
             QStringLiteral("INSERT INTO V VALUES (2, '-2.5', '-2.5', 'Conceição')"),
             QStringLiteral("INSERT INTO V VALUES (3, '0.0001', '0.0001', '')"),
             QStringLiteral("INSERT INTO V VALUES (4, '99999999999.9999', '99999999999.9999', 'a''b')"),
             QStringLiteral("INSERT INTO V VALUES (5, NULL, NULL, NULL)")});
        QString erro;
        servidor_ = ServidorTds::Iniciar(pasta_.path(), QStringLiteral("utilizador"),
                                         QStringLiteral("Pa55-ção"), &erro, endereco_);
        ASSERT_TRUE(servidor_) << erro.toStdString();
    }

    // Runs even when a test stops early on an ASSERT. The connection is removed only if Ligar
    // registered it.
    void TearDown() override
    {
        if (QSqlDatabase::contains(nomeLigacao_)) {
            QSqlDatabase::database(nomeLigacao_).close();
            QSqlDatabase::removeDatabase(nomeLigacao_);
        }
    }

    // `servidor` as FreeTDS takes it: "HOST;Port=N" or "HOST\INSTANCE".
    QSqlDatabase Ligar(const QString& baseDados, const QString& servidor = {})
    {
        // Every call uses the fixture's single connection name, so each test calls Ligar once.
        // HighPrecision keeps decimals as text instead of double, so "1234.5678" and
        // "99999999999.9999" survive exactly. The password must match the one given to Iniciar in
        // SetUp.
        QSqlDatabase base = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), nomeLigacao_);
        base.setDatabaseName(
            QStringLiteral("Driver={FreeTDS};Server=%1;Database=%2;UID=utilizador;"
                           "PWD=Pa55-ção;TDS_Version=7.4;ClientCharset=UTF-8;")
                .arg(servidor.isEmpty()
                         ? QStringLiteral("%1;Port=%2").arg(servidor_->endereco()).arg(servidor_->porta())
                         : servidor,
                     baseDados));
        base.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // EXPECT rather than ASSERT, because gtest's ASSERT can only return from a void function.
        EXPECT_TRUE(base.open()) << base.lastError().text().toStdString();
        return base;
    }

    QTemporaryDir pasta_;
    // Not 127.0.0.1, so that a resolution responder can share the address.
    const QString endereco_ = EnderecoLoopbackAleatorio();
    std::unique_ptr<ServidorTds> servidor_;
    // Unique per fixture instance, so TearDown removes only this test's connection.
    const QString nomeLigacao_ = QUuid::createUuid().toString();
};

TEST_F(ServidorTdsTeste, ValoresExatosNulosETextoAcentuado)
{
    struct Esperado {
        QString valor;  // DECIMAL(19,4) and MONEY alike
        QString nome;
    };
    const QList<Esperado> esperados = {
        {QStringLiteral("1234.5678"), QStringLiteral("Repartição")},
        {QStringLiteral("-2.5000"), QStringLiteral("Conceição")},
        {QStringLiteral("0.0001"), QString()},
        {QStringLiteral("99999999999.9999"), QStringLiteral("a'b")},
    };

    QSqlDatabase base = Ligar(QStringLiteral("EMPA"));
    QSqlQuery consulta(base);
    consulta.setForwardOnly(true);
    ASSERT_TRUE(consulta.exec(QStringLiteral("Select * from V order by Id")))
        << consulta.lastError().text().toStdString();

    // The loop covers the four non-NULL rows. "-2.5" must come back padded to the column's four
    // decimals as "-2.5000".
    for (qsizetype i = 0; i < esperados.size(); ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(consulta.next());
        EXPECT_EQ(consulta.value(QStringLiteral("Id")).toInt(), i + 1);
        EXPECT_EQ(consulta.value(QStringLiteral("Valor")).toString(), esperados[i].valor);
        EXPECT_EQ(consulta.value(QStringLiteral("Quantia")).toString(), esperados[i].valor);
        EXPECT_EQ(consulta.value(QStringLiteral("Nome")).toString(), esperados[i].nome);
        EXPECT_FALSE(consulta.value(QStringLiteral("Nome")).isNull());
    }
    ASSERT_TRUE(consulta.next());
    EXPECT_TRUE(consulta.value(QStringLiteral("Valor")).isNull());
    EXPECT_TRUE(consulta.value(QStringLiteral("Quantia")).isNull());
    EXPECT_TRUE(consulta.value(QStringLiteral("Nome")).isNull());
    EXPECT_FALSE(consulta.next());
}

TEST_F(ServidorTdsTeste, ListaAsBasesComoOServidorEErraEmTabelaDesconhecida)
{
    QSqlDatabase base = Ligar(QStringLiteral("master"));
    QSqlQuery consulta(base);
    consulta.setForwardOnly(true);
    // Ordering by dbid puts the four system databases first, then EMPA and EMPB.
    ASSERT_TRUE(consulta.exec(QStringLiteral("SELECT name FROM master.dbo.sysdatabases ORDER BY dbid")));
    QStringList nomes;
    while (consulta.next()) nomes << consulta.value(0).toString();
    EXPECT_EQ(nomes, QStringList({"master", "tempdb", "model", "msdb", "EMPA", "EMPB"}));

    EXPECT_FALSE(consulta.exec(QStringLiteral("Select * from Nada")));
    // The native code arrives as text, so 208 is compared as the string "208".
    EXPECT_EQ(consulta.lastError().nativeErrorCode(), QStringLiteral("208"));
    EXPECT_TRUE(consulta.lastError().text().contains(QStringLiteral("Invalid object name 'Nada'.")));
}

TEST_F(ServidorTdsTeste, ORespondedorLevaAInstanciaAoServidorNoMesmoEndereco)
{
    QString erro;
    // The responder maps OUTRA to port 1 and EMPRESAS to the server's real port, on the same
    // address as the server. Reaching EMPB through "ADDR\EMPRESAS" shows that the EMPRESAS entry
    // was the one used.
    auto respondedor = RespondedorSsrp::Iniciar(
        {{QStringLiteral("OUTRA"), 1}, {QStringLiteral("EMPRESAS"), servidor_->porta()}}, &erro, endereco_);
    ASSERT_TRUE(respondedor) << erro.toStdString();
    ASSERT_EQ(respondedor->endereco(), endereco_);

    QSqlDatabase base = Ligar(QStringLiteral("EMPB"), endereco_ + QStringLiteral("\\EMPRESAS"));
    QSqlQuery consulta(base);
    consulta.setForwardOnly(true);
    ASSERT_TRUE(consulta.exec(QStringLiteral("SELECT DB_NAME()")))
        << consulta.lastError().text().toStdString();
    ASSERT_TRUE(consulta.next());
    EXPECT_EQ(consulta.value(0).toString(), QStringLiteral("EMPB"));
}

}  // namespace
