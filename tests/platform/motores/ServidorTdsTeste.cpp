// The stand-in SQL Server, read through the product's own connection (the ODBC API, unixODBC,
// FreeTDS): exact decimals, NULLs, accented text and the server's own list of databases.

#include "platform/motores/LigadorServidor.h"
#include "support/MotorTsql.h"
#include "support/ServidorTeste.h"
#include "support/SessaoTsql.h"
#include "support/Wine.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <iostream>

using namespace m10::teste;

namespace {

// Creates DIR/NOME.db with the statements given, through the embedded engine.
void criarBase(const QString& caminho, const QStringList& instrucoes)
{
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

class ServidorTdsTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        criarBase(pasta_.filePath(QStringLiteral("EMPB.db")), {QStringLiteral("CREATE TABLE X (A INT)")});
        // The amounts go in as text, as an exact decimal should; the declared types drive what the
        // server reports.
        criarBase(
            pasta_.filePath(QStringLiteral("EMPA.db")),
            {QStringLiteral("CREATE TABLE V (Id INT, Valor DECIMAL(19,4), Quantia MONEY, Nome NVARCHAR(40))"),
             QStringLiteral("INSERT INTO V VALUES (1, '1234.5678', '1234.5678', 'Repartição')"),
             QStringLiteral("INSERT INTO V VALUES (2, '-2.5', '-2.5', 'Conceição')"),
             QStringLiteral("INSERT INTO V VALUES (3, '0.0001', '0.0001', '')"),
             QStringLiteral("INSERT INTO V VALUES (4, '99999999999.9999', '99999999999.9999', 'a''b')"),
             QStringLiteral("INSERT INTO V VALUES (5, NULL, NULL, NULL)")});
        QString erro;
        servidor_ = ServidorTds::iniciar(pasta_.path(), QStringLiteral("utilizador"),
                                         QStringLiteral("Pa55-ção"), &erro, endereco_);
        ASSERT_TRUE(servidor_) << erro.toStdString();
    }

    // `servidor` as a user types it: "HOST,PORT" (the default) or "HOST\INSTANCE".
    std::unique_ptr<m10::FonteDados> ligar(const QString& baseDados, const QString& servidor = {})
    {
        const m10::DefinicoesLigacao definicoes{servidor.isEmpty() ? servidor_->nomeServidor() : servidor,
                                                QStringLiteral("utilizador"), QStringLiteral("Pa55-ção")};
        auto ligada = m10::LigadorServidor(definicoes).LIgarBd(baseDados);
        EXPECT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
        return ligada ? std::move(*ligada) : nullptr;
    }

    QTemporaryDir pasta_;
    // Not 127.0.0.1, so that a resolution responder can share the address.
    const QString endereco_ = enderecoLoopbackAleatorio();
    std::unique_ptr<ServidorTds> servidor_;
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

    const auto base = ligar(QStringLiteral("EMPA"));
    ASSERT_TRUE(base);
    auto v = base->Consultar(QStringLiteral("Select * from V order by Id"));
    ASSERT_TRUE(v.ok()) << v.falha().descricao.toStdString();

    for (qsizetype i = 0; i < esperados.size(); ++i, v->seguinte()) {
        SCOPED_TRACE(i);
        ASSERT_FALSE(v->fim());
        EXPECT_EQ(v->valor(u"Id")->valorInteiro(), i + 1);
        EXPECT_EQ(v->valor(u"Valor")->emTexto(), esperados[i].valor);
        EXPECT_EQ(v->valor(u"Quantia")->emTexto(), esperados[i].valor);
        EXPECT_EQ(v->valor(u"Nome")->emTexto(), esperados[i].nome);
        EXPECT_FALSE(v->valor(u"Nome")->nulo());
    }
    ASSERT_FALSE(v->fim());
    EXPECT_TRUE(v->valor(u"Valor")->nulo());
    EXPECT_TRUE(v->valor(u"Quantia")->nulo());
    EXPECT_TRUE(v->valor(u"Nome")->nulo());
    v->seguinte();
    EXPECT_TRUE(v->fim());
}

TEST_F(ServidorTdsTeste, ListaAsBasesComoOServidorEErraEmTabelaDesconhecida)
{
    const auto base = ligar(QStringLiteral("master"));
    ASSERT_TRUE(base);
    auto bases = base->Consultar(QStringLiteral("SELECT name FROM master.dbo.sysdatabases ORDER BY dbid"));
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    QStringList nomes;
    for (; !bases->fim(); bases->seguinte()) nomes << bases->valor(u"name")->emTexto();
    EXPECT_EQ(nomes, QStringList({"master", "tempdb", "model", "msdb", "EMPA", "EMPB"}));

    const auto nada = base->Consultar(QStringLiteral("Select * from Nada"));
    ASSERT_FALSE(nada.ok());
    EXPECT_EQ(nada.falha().numero, 208);
    EXPECT_TRUE(nada.falha().descricao.contains(QStringLiteral("Invalid object name 'Nada'.")));
}

TEST_F(ServidorTdsTeste, ORespondedorLevaAInstanciaAoServidorNoMesmoEndereco)
{
    if (sobWine())
        GTEST_SKIP()
            << "Sob o Wine o FreeTDS do anfitrião, no lugar dos controladores do Windows, manda a instância "
               "no "
               "nome do servidor com um carácter nulo, que um servidor real recusa, e o substituto também; o "
               "texto que o Windows recebe é verificado em TextoLigacao.";
    QString erro;
    auto respondedor = RespondedorSsrp::iniciar(
        {{QStringLiteral("OUTRA"), 1}, {QStringLiteral("EMPRESAS"), servidor_->porta()}}, &erro, endereco_);
    ASSERT_TRUE(respondedor) << erro.toStdString();
    ASSERT_EQ(respondedor->endereco(), endereco_);

    const auto base = ligar(QStringLiteral("EMPB"), endereco_ + QStringLiteral("\\EMPRESAS"));
    ASSERT_TRUE(base);
    auto nome = base->Consultar(QStringLiteral("SELECT DB_NAME() AS Base"));
    ASSERT_TRUE(nome.ok()) << nome.falha().descricao.toStdString();
    ASSERT_FALSE(nome->fim());
    EXPECT_EQ(nome->valor(u"Base")->emTexto(), QStringLiteral("EMPB"));
}

// FreeTDS 1.3.17 splits "HOST,PORT" and "HOST\\INSTANCE" by writing a NUL
// into the server's name, and sends that name whole in the login. A real
// server (the T-SQL engine, where the run has one) refuses a login text with
// the NUL code point, and so does the stand-in, which once let it through.
// Given the host and the port apart, FreeTDS logs in. (On Linux the program
// gives FreeTDS them apart; the Windows program's own drivers take the
// server's name as written.)
TEST_F(ServidorTdsTeste, LoginComOCaracterNuloRecusadoComoNumServidorReal)
{
    struct Alvo {
        const char* nome;
        QString endereco;
        quint16 porta;
        QString utilizador, password;
    };
    QList<Alvo> alvos = {{"substituto", servidor_->endereco(), servidor_->porta(),
                          QStringLiteral("utilizador"), QStringLiteral("Pa55-ção")}};
    QString razao;
    const auto motor = MotorTsql::daExecucao(&razao);
    if (motor)
        alvos.append(
            {"motor T-SQL", motor->endereco(), motor->porta(), motor->utilizador(), motor->password()});
    for (const Alvo& alvo : alvos) {
        SCOPED_TRACE(alvo.nome);
        const QString resto = QStringLiteral("UID={%1};PWD={%2};TDS_Version=7.4;ClientCharset=UTF-8;")
                                  .arg(alvo.utilizador, alvo.password);
        const auto aparte = SessaoTsql::abrir(
            QStringLiteral("DRIVER={FreeTDS};Server=%1;Port=%2;").arg(alvo.endereco).arg(alvo.porta) + resto);
        EXPECT_TRUE(aparte.ok()) << aparte.falha().descricao.toStdString();
        const auto juntos = SessaoTsql::abrir(
            QStringLiteral("DRIVER={FreeTDS};Server={%1,%2};").arg(alvo.endereco).arg(alvo.porta) + resto);
        EXPECT_FALSE(juntos.ok());
    }
    if (!motor) std::cout << razao.toStdString() << "\n";
}

}  // namespace
