// No wait without end: every query has a time limit, a waiting caller can
// cancel, and a database that cannot be read says why.

#include "platform/motores/LigadorServidor.h"
#include "sample/BaseSqlite.h"
#include "support/LerFicheiro.h"
#include "support/ServidorTeste.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// The test TDS server is started with these credentials, and the connections then log in with
// them.
const QString Utilizador = QStringLiteral("m10");
const QString Password = QStringLiteral("segredo");

// A small database EMPA with one table T(A).
void criarEmpa(const QString& caminho)
{
    // Table T, with column A of type INT and the rows 1 and 2; the last member is left empty.
    const TabelaBase t{QStringLiteral("T"), {{QStringLiteral("A"), QStringLiteral("INT")}}, {{1}, {2}}, {}};
    ASSERT_TRUE(gravarBaseSqlite(caminho, {t}).ok());
}

// Outcome of one open-and-query: the failure when it did not succeed, and the milliseconds the
// tests put bounds on.
struct Desfecho {
    Falha falha;
    qint64 ms = 0;
    bool ok = false;
};

// Opens EMPA with `espera` and a limit of `segundos`, and runs `sql` on it.
Desfecho Consultar(const QString& servidor, int segundos, EsperaBd espera, const QString& sql,
                   std::unique_ptr<FonteDados>* ligacao = nullptr)
{
    // The clock starts before connecting, so the time covers the connection as well as the query.
    QElapsedTimer relogio;
    relogio.start();
    DefinicoesLigacao definicoes{servidor, Utilizador, Password, segundos};
    // The EsperaBd is taken by value, so callbacks that capture by reference still update the
    // calling test's counters.
    auto bd = LigadorServidor(definicoes, std::move(espera)).LIgarBd(QStringLiteral("EMPA"));
    Desfecho desfecho;
    // A failure to connect and a failure of the query land in the same field, so tests check only
    // its cause and text.
    if (!bd) {
        desfecho.falha = bd.falha();
    } else {
        auto registos = (*bd)->Consultar(sql);
        desfecho.ok = registos.ok();
        if (!registos) desfecho.falha = registos.falha();
        // When asked, the open connection is handed back, so a test can query it again after the
        // failure.
        if (ligacao) *ligacao = std::move(*bd);
    }
    desfecho.ms = relogio.elapsed();
    return desfecho;
}

class EsperaTds : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        criarEmpa(pasta_.filePath(QStringLiteral("EMPA.db")));
        QString erro;
        // The server listens on the loopback address. Its two options name marker words, which the
        // tests put into a query's text to make the server go silent or cut its answer short.
        servidor_ = teste::ServidorTds::iniciar(pasta_.path(), Utilizador, Password, &erro,
                                                QStringLiteral("127.0.0.1"),
                                                {QStringLiteral("--silencio-em"), QStringLiteral("SILENCIO"),
                                                 QStringLiteral("--truncar-em"), QStringLiteral("TRUNCADO")});
        ASSERT_TRUE(servidor_) << erro.toStdString();
    }

    QTemporaryDir pasta_;
    std::unique_ptr<teste::ServidorTds> servidor_;
};

TEST_F(EsperaTds, ServidorQueDeixaDeResponderFalhaNoLimiteEDizPorque)
{
    for (const char* marca : {"SILENCIO", "TRUNCADO"}) {
        SCOPED_TRACE(marca);
        std::unique_ptr<FonteDados> bd;
        const Desfecho d = Consultar(servidor_->nomeServidor(), 2, {},
                                     QStringLiteral("SELECT A FROM T WHERE 'x' <> '%1'").arg(marca), &bd);
        ASSERT_FALSE(d.ok);
        EXPECT_EQ(d.falha.causa, Causa::TempoEsgotado) << d.falha.descricao.toStdString();
        EXPECT_TRUE(d.falha.descricao.contains(QStringLiteral("EMPA"))) << d.falha.descricao.toStdString();
        EXPECT_TRUE(d.falha.descricao.contains(QStringLiteral("o servidor não respondeu em 2 segundos")))
            << d.falha.descricao.toStdString();
        // 1900 rather than 2000 ms leaves room for timer granularity. The upper bound of 10000
        // shows that the wait did end.
        EXPECT_GE(d.ms, 1900);
        EXPECT_LT(d.ms, 10000);  // the wait ends; 2 s is the limit
        // The connection was given up on: later queries fail at once.
        ASSERT_TRUE(bd);
        QElapsedTimer depois;
        depois.start();
        // A later query on the abandoned connection must fail within a second, not wait out the
        // limit again.
        const auto outra = bd->Consultar(QStringLiteral("SELECT A FROM T"));
        EXPECT_FALSE(outra.ok());
        EXPECT_LT(depois.elapsed(), 1000);
    }
}

TEST_F(EsperaTds, QuemEsperaContinuaAtentoEPodeCancelar)
{
    int eventos = 0;
    EsperaBd espera;
    espera.processarEventos = [&eventos] { ++eventos; };
    // Cancellation is reported from the fifth processed event onward, so the query ends cancelled
    // well before its 60 s limit.
    espera.cancelado = [&eventos] { return eventos >= 5; };
    const Desfecho d = Consultar(servidor_->nomeServidor(), 60, espera, QStringLiteral("SELECT 'SILENCIO'"));
    ASSERT_FALSE(d.ok);
    EXPECT_EQ(d.falha.causa, Causa::Cancelada);
    EXPECT_TRUE(d.falha.descricao.contains(QStringLiteral("cancelada pelo utilizador")))
        << d.falha.descricao.toStdString();
    EXPECT_GE(eventos, 5);
    EXPECT_LT(d.ms, 10000);
}

class EsperaSqlite : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        criarEmpa(caminho());
    }
    QString caminho() const { return pasta_.filePath(QStringLiteral("EMPA.db")); }
    QString servidor() const { return QStringLiteral("sqlite:") + pasta_.path(); }

    QTemporaryDir pasta_;
};

// Counts without end: only the limit or the user stops it.
const QString ConsultaSemFim =
    QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT count(*) FROM c");

TEST_F(EsperaSqlite, ConsultaLongaParaNoLimiteOuQuandoOUtilizadorCancela)
{
    // With a 1 s limit the endless count ends as timed out, and the message uses the singular
    // "segundo".
    const Desfecho esgotado = Consultar(servidor(), 1, {}, ConsultaSemFim);
    ASSERT_FALSE(esgotado.ok);
    EXPECT_EQ(esgotado.falha.causa, Causa::TempoEsgotado);
    EXPECT_TRUE(esgotado.falha.descricao.contains(QStringLiteral("não respondeu em 1 segundo")))
        << esgotado.falha.descricao.toStdString();
    EXPECT_LT(esgotado.ms, 10000);

    int eventos = 0;
    EsperaBd espera;
    espera.processarEventos = [&eventos] { ++eventos; };
    // Cancels after three events, against a limit of 60 s.
    espera.cancelado = [&eventos] { return eventos >= 3; };
    const Desfecho cancelado = Consultar(servidor(), 60, espera, ConsultaSemFim);
    ASSERT_FALSE(cancelado.ok);
    EXPECT_EQ(cancelado.falha.causa, Causa::Cancelada);
    EXPECT_LT(cancelado.ms, 10000);
}

TEST_F(EsperaSqlite, BaseBloqueadaPorOutroProgramaEsperaPoucoEDizPorque)
{
    {
        // A second, separately named Qt SQLite connection holds an exclusive transaction on the
        // same file, standing in for another program.
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(caminho());
        ASSERT_TRUE(outro.open());
        QSqlQuery bloqueio(outro);
        ASSERT_TRUE(bloqueio.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        EsperaBd espera;
        // The lock is waited for only 300 ms, so the busy failure comes quickly.
        espera.esperaBloqueio = std::chrono::milliseconds(300);
        const Desfecho d = Consultar(servidor(), 60, espera, QStringLiteral("SELECT A FROM T"));
        ASSERT_FALSE(d.ok);
        EXPECT_EQ(d.falha.causa, Causa::BaseOcupada);
        EXPECT_TRUE(d.falha.descricao.contains(QStringLiteral("está a ser usada por outro programa")))
            << d.falha.descricao.toStdString();
        EXPECT_LT(d.ms, 10000);
        // The rollback and close happen inside the block, so every object using "outro" is gone
        // before removeDatabase drops the name.
        bloqueio.exec(QStringLiteral("ROLLBACK"));
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

// A database held locked is waited for once per connection, not once per
// query: a check and the company record after it wait as long as one query.
// Once the first has given up, the next query of that connection gives up
// at once: it never waits, the caller asked only as any query begins.
TEST_F(EsperaSqlite, BaseBloqueadaEEsperadaUmaSoVezPorLigacao)
{
    {
        QSqlDatabase outro = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("outro"));
        outro.setDatabaseName(caminho());
        ASSERT_TRUE(outro.open());
        QSqlQuery bloqueio(outro);
        ASSERT_TRUE(bloqueio.exec(QStringLiteral("BEGIN EXCLUSIVE")));

        int perguntas = 0;
        EsperaBd espera;
        espera.esperaBloqueio = std::chrono::milliseconds(300);
        // Counts each time the caller is asked whether to cancel; it never cancels.
        espera.cancelado = [&perguntas] {
            ++perguntas;
            return false;
        };
        auto bd = LigadorServidor(DefinicoesLigacao{servidor(), {}, {}, 60}, espera)
                      .LIgarBd(QStringLiteral("EMPA"));
        ASSERT_TRUE(bd.ok()) << bd.falha().descricao.toStdString();
        const auto primeira = (*bd)->Consultar(QStringLiteral("SELECT A FROM T"));
        ASSERT_FALSE(primeira.ok());
        EXPECT_EQ(primeira.falha().causa, Causa::BaseOcupada);
        // At least two questions during the first query show that it waited for the lock while
        // still asking the caller.
        EXPECT_GE(perguntas, 2) << "it waited, heeding the caller";

        perguntas = 0;
        const auto segunda = (*bd)->Consultar(QStringLiteral("SELECT count(*) FROM T"));
        ASSERT_FALSE(segunda.ok());
        EXPECT_EQ(segunda.falha().causa, Causa::BaseOcupada);
        // Exactly one question: the one asked as the query begins, with no wait after it.
        EXPECT_EQ(perguntas, 1);
        (*bd)->Fechar();
        bloqueio.exec(QStringLiteral("ROLLBACK"));
        outro.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("outro"));
}

TEST_F(EsperaSqlite, FicheiroQueNaoEUmaBaseOuEstaDanificadoDizPorque)
{
    // The valid file, over 1024 bytes, supplies the material for the cut and damaged cases.
    const QByteArray inteiro = teste::lerFicheiro(caminho());
    ASSERT_GT(inteiro.size(), 1024);
    // Four contents: empty, a line of text repeated 200 times, the first half of the valid file,
    // and the valid file with its first 100 bytes overwritten by 'x'. Each must be reported as
    // damaged.
    const std::pair<const char*, QByteArray> casos[] = {
        {"vazio", QByteArray()},
        {"texto", QByteArray("isto não é uma base de dados\n").repeated(200)},
        {"cortado a meio", inteiro.left(inteiro.size() / 2)},
        {"cabeçalho estragado", QByteArray(100, 'x') + inteiro.mid(100)},
    };
    for (const auto& [nome, conteudo] : casos) {
        SCOPED_TRACE(nome);
        // The database file is truncated and rewritten with each case's content before connecting
        // again.
        QFile f(caminho());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(conteudo);
        f.close();
        const Desfecho d = Consultar(servidor(), 60, {}, QStringLiteral("SELECT A FROM T"));
        ASSERT_FALSE(d.ok);
        EXPECT_EQ(d.falha.causa, Causa::BaseDanificada) << d.falha.descricao.toStdString();
        EXPECT_TRUE(d.falha.descricao.contains(QStringLiteral("danificado")))
            << d.falha.descricao.toStdString();
    }
}

}  // namespace
