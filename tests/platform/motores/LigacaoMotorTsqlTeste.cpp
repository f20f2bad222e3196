// The program's connection (the ODBC API, unixODBC, FreeTDS) against a
// T-SQL engine that nobody here wrote (see support/MotorTsql.h): its types,
// its list of databases, its refusals, its requests of several statements
// and its TLS. Where the engine differs from SQL Server the program stays
// right for SQL Server, and the test says what the engine does instead.

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "platform/servidor/OperacoesServidor.h"
#include "support/BasePagamentos.h"
#include "support/EmpresasTeste.h"
#include "support/LerFicheiro.h"
#include "support/MotorTsql.h"
#include "support/RelogioFixo.h"
#include "support/ServidorPagamentos.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;
using namespace m10::teste;

namespace {

class LigacaoMotorTsqlTeste : public testing::Test {
protected:
    void SetUp() override
    {
        QString razao;
        motor_ = MotorTsql::daExecucao(&razao);
        if (!motor_) GTEST_SKIP() << razao.toStdString();
    }

    std::unique_ptr<FonteDados> ligar(const DefinicoesLigacao& definicoes, const QString& base)
    {
        auto ligada = LigadorServidor(definicoes).LIgarBd(base);
        EXPECT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
        return ligada ? std::move(*ligada) : nullptr;
    }

    std::unique_ptr<MotorTsql> motor_;
};

// Each column type a payroll database has on SQL Server, read as the
// program reads it: exact decimals at their scale, money to its limits,
// varchar in the server's code page (the euro and accents of Windows-1252),
// nvarchar beyond it, small integers, NULLs.
TEST_F(LigacaoMotorTsqlTeste, TiposDeUmaBaseDeSalarios)
{
    const QList<TabelaBase> tabelas = {{"V",
                                        {{"Id", "SMALLINT"},
                                         {"Valor", "DECIMAL(19,4)"},
                                         {"Quantia", "MONEY"},
                                         {"Codigo", "VARCHAR(10)"},
                                         {"Nome", "NVARCHAR(40)"},
                                         {"Mes", "TINYINT"}},
                                        {{1, "1234.5678", "1234.5678", "€çãé", "Repartição", 12},
                                         {2, "-2.5", "-922337203685477.5808", "Š", "Ωμέγα", 1},
                                         {3, "0.0001", "922337203685477.5807", "", "", 0},
                                         {4, QVariant(), QVariant(), QVariant(), QVariant(), QVariant()}},
                                        {}}};
    const Resultado<QString> criada = motor_->criarBase("TIPOS", tabelas, {});
    ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    const auto base = ligar(motor_->definicoes(), *criada);
    ASSERT_TRUE(base);
    auto v = base->Consultar("Select * from V order by Id");
    ASSERT_TRUE(v.ok()) << v.falha().descricao.toStdString();

    struct Esperado {
        QString valor, quantia, codigo, nome;
        qint64 mes;
    };
    const Esperado esperados[] = {
        {"1234.5678", "1234.5678", "€çãé", "Repartição", 12},
        {"-2.5000", "-922337203685477.5808", "Š", "Ωμέγα", 1},
        {"0.0001", "922337203685477.5807", "", "", 0},
    };
    for (const Esperado& esperado : esperados) {
        SCOPED_TRACE(esperado.valor.toStdString());
        ASSERT_FALSE(v->fim());
        EXPECT_EQ(v->valor(u"Valor")->emTexto(), esperado.valor);
        EXPECT_EQ(v->valor(u"Quantia")->emTexto(), esperado.quantia);
        EXPECT_EQ(v->valor(u"Codigo")->emTexto(), esperado.codigo);
        EXPECT_EQ(v->valor(u"Nome")->emTexto(), esperado.nome);
        EXPECT_FALSE(v->valor(u"Nome")->nulo());
        EXPECT_EQ(v->valor(u"Mes")->valorInteiro(), esperado.mes);
        v->seguinte();
    }
    ASSERT_FALSE(v->fim());
    for (const char16_t* coluna : {u"Valor", u"Quantia", u"Codigo", u"Nome", u"Mes"})
        EXPECT_TRUE(v->valor(coluna)->nulo()) << QString::fromUtf16(coluna).toStdString();
    v->seguinte();
    EXPECT_TRUE(v->fim());
}

// The databases as the server lists them, its own among them; this engine
// gives their names in lower case, where SQL Server keeps the case they
// were made in: the program shows and opens them as listed.
TEST_F(LigacaoMotorTsqlTeste, ListaDeBasesComoOServidorADa)
{
    const Resultado<QString> criada = motor_->criarBase("Maiusculas", empresaA());
    ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    const Resultado<QStringList> bases = listarBasesDados(motor_->definicoes());
    ASSERT_TRUE(bases.ok()) << bases.falha().descricao.toStdString();
    EXPECT_TRUE(bases->contains(criada->toLower())) << bases->join(", ").toStdString();
    for (const QString& sistema : QStringList{"master", "tempdb", "msdb"}) {
        EXPECT_TRUE(bases->contains(sistema)) << bases->join(", ").toStdString();
        EXPECT_TRUE(baseDoSistema(motor_->definicoes(), sistema));
    }
    EXPECT_FALSE(baseDoSistema(motor_->definicoes(), criada->toLower()));
    EXPECT_TRUE(ligar(motor_->definicoes(), criada->toLower()));
}

// A server named without a port is SQL Server's default one, 1433, where
// the engine listens: FreeTDS, which has no default port of its own, is
// told so.
TEST_F(LigacaoMotorTsqlTeste, ServidorSemPortaEAPortaDoSqlServer)
{
    if (motor_->porta() != 1433) GTEST_SKIP() << "O motor não está na porta 1433.";
    DefinicoesLigacao definicoes = motor_->definicoes();
    definicoes.servidor = motor_->endereco();
    const Estado ligado = verificarLogin(definicoes);
    EXPECT_TRUE(ligado.ok()) << ligado.falha().descricao.toStdString();
}

// What the server refuses, said as the program says it: a wrong password
// (18456), a database that does not exist, one the login may not open.
TEST_F(LigacaoMotorTsqlTeste, RecusasDoServidor)
{
    const Resultado<QString> criada = motor_->criarBase("RECUSAS", empresaA());
    ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();
    const QString outraPassword = "Outra-1x";
    const Resultado<QString> semAcesso = motor_->criarLogin("semacesso", outraPassword);
    ASSERT_TRUE(semAcesso.ok()) << semAcesso.falha().descricao.toStdString();

    struct Caso {
        const char* nome;
        DefinicoesLigacao definicoes;
        QString base;
        Causa causa;
        std::optional<qint64> numero;
        QString mencao;
    };
    DefinicoesLigacao errada = motor_->definicoes();
    errada.password = "errada";
    const DefinicoesLigacao outroLogin{motor_->servidor(), *semAcesso, outraPassword};
    const Caso casos[] = {
        {"palavra-passe errada", errada, *criada, Causa::LoginRecusado, 18456,
         "o servidor recusou o início de sessão do utilizador \"" + motor_->utilizador() + "\""},
        // SQL Server answers 4060 for the login's database; this engine 911, as SQL Server does to USE.
        {"base de dados inexistente", motor_->definicoes(), "NAOEXISTE", Causa::BaseInacessivel, 911,
         "NAOEXISTE"},
        // SQL Server answers 4060 (the database is named as one it would not open). This engine gives
        // SQL Server's words with a number of its own: the program says what the server said, and
        // never that no server answered.
        {"login sem acesso à base de dados", outroLogin, *criada, Causa::Outra, std::nullopt,
         "Cannot open database \"" + criada->toLower() + "\" requested by the login."},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        const auto ligada = LigadorServidor(caso.definicoes).LIgarBd(caso.base);
        ASSERT_FALSE(ligada.ok());
        EXPECT_EQ(ligada.falha().causa, caso.causa) << ligada.falha().descricao.toStdString();
        if (caso.numero) {
            EXPECT_EQ(ligada.falha().numero, caso.numero);
        }
        EXPECT_TRUE(ligada.falha().descricao.contains(caso.mencao)) << ligada.falha().descricao.toStdString();
        EXPECT_TRUE(ligada.falha().descricao.contains("do servidor " + caso.definicoes.servidor))
            << ligada.falha().descricao.toStdString();
        EXPECT_FALSE(ligada.falha().descricao.contains("nenhum SQL Server atendeu"))
            << ligada.falha().descricao.toStdString();
    }
    // The login itself is good: master lets it in.
    EXPECT_TRUE(verificarLogin(outroLogin).ok());
}

// A company's movement queries sent several to a request, against the
// engine's own end-of-statement tokens: at every size, and on a server whose
// sessions count no rows (SET NOCOUNT ON), each query gets its own rows, a
// query without rows among them, and the file has the embedded engine's
// bytes. (Where SQL Server counts no rows FreeTDS drops a result without
// rows, and the program falls back to one query a request: the stand-in
// shows that, in LimitesPedidoTeste. Under this engine's NOCOUNT FreeTDS
// still sees the empty result, and the requests stay several.)
TEST_F(LigacaoMotorTsqlTeste, PedidosDeVariasConsultasESemContagem)
{
    const QString longo = QString(300, u'9');
    BasePagamentos base;
    base.empresa = {{"501234567", "0345", "123456789", "987654321"}};
    for (int f = 1; f <= 40; ++f) {
        const QString nfunc = f == 7 ? longo : f == 8 ? QStringLiteral("O'8") : QString::number(f);
        base.func1.append({nfunc, QString::number(100000000 + f), QStringLiteral("Funcionário")});
        base.mov.append({2024, nfunc, "001", QStringLiteral("%1.25").arg(1000 + f)});
        base.mov.append({2024, nfunc, "053", QStringLiteral("%1.00").arg(f)});
    }
    base.mov.append({2023, "41", "001", "9.00"});  // another year: not listed
    base.tipos = {{"MOV.NFunc", "VARCHAR(300)"}, {"FUNC1.NFUNC", "VARCHAR(300)"}};
    const Resultado<QString> criada = motor_->criarBase("LOTES", base);
    ASSERT_TRUE(criada.ok()) << criada.falha().descricao.toStdString();

    QTemporaryDir dir;
    const CamposDeclaracao campos{
        *Ano::deTexto(u"2024"), dir.filePath("modelo10.txt"), "501234567", "0345", "123456789", "987654321"};
    const auto declarar = [&](const DefinicoesLigacao& definicoes, const QString& nome) {
        LigadorServidor ligador(definicoes);
        GravadorFicheiroAtomico gravador({});
        const RelogioFixo relogio;
        ExecucaoDeclaracao execucao(ligador, gravador, relogio);
        TotaisDeclaracao totais;
        const ResultadoDeclaracao resultado = execucao.executar(campos, {nome}, totais);
        EXPECT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida)
            << resultado.mensagem().toStdString();
        EXPECT_EQ(resultado.funcionarios, 40);
        return lerFicheiro(campos.ficheiro);
    };
    ServidorPagamentos embutido;
    embutido.criar("LOTES", base);
    const QByteArray esperado = declarar(embutido.definicoes(), "LOTES");

    struct Caso {
        const char* nome;
        LimitesPedido limites;
        bool semContagem;
    };
    const Caso casos[] = {
        {"uma por pedido", {1, 64 * 1024}, false},          {"três por pedido", {3, 64 * 1024}, false},
        {"todas num pedido", {100, 64 * 1024}, false},      {"limite de bytes", {100, 700}, false},
        {"sem contagem de linhas", {100, 64 * 1024}, true},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nome);
        DefinicoesLigacao definicoes = motor_->definicoes();
        definicoes.limites = caso.limites;
        if (caso.semContagem) {
            if (motor_->utilizadorSemContagem().isEmpty()) continue;
            definicoes.utilizador = motor_->utilizadorSemContagem();
            const auto sessao = ligar(definicoes, *criada);
            ASSERT_TRUE(sessao);
            const auto opcoes = sessao->Consultar("SELECT @@OPTIONS & 512 AS SemContagem");
            ASSERT_TRUE(opcoes.ok()) << opcoes.falha().descricao.toStdString();
            EXPECT_EQ(opcoes->valor(u"SemContagem")->valorInteiro(), 512);
        }
        EXPECT_EQ(declarar(definicoes, *criada), esperado);

        const auto ligada = ligar(definicoes, *criada);
        ASSERT_TRUE(ligada);
        const auto movimentos = [](const QString& nfunc) {
            return QStringLiteral("Select *  from MOV where Ano=2024  and NFunc ='%1' ").arg(nfunc);
        };
        QList<int> linhas;
        for (int vez = 0; vez < 2; ++vez) {
            const Estado lidas = ligada->ConsultarVarias(
                {movimentos("1"), movimentos("ninguém"), movimentos("3"), movimentos("O''8")},
                [&linhas](qsizetype, LinhasConsulta& registos) {
                    linhas.append(registos.contagemRegistos());
                    return true;
                });
            ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
        }
        EXPECT_EQ(linhas, (QList<int>{2, 0, 2, 2, 2, 0, 2, 2}));
    }
}

#ifndef Q_OS_WIN
// TLS with the engine's own self-signed certificate: Encriptacao=Obrigatoria
// over FreeTDS makes an encrypted connection (the server says so of it). A
// server without TLS is refused with the message that names the setting,
// and taken without it. (Under Wine FreeTDS takes the Windows drivers'
// attributes for none of its own: their text is checked in TextoLigacao.)
TEST_F(LigacaoMotorTsqlTeste, EncriptacaoObrigatoriaCifraALigacao)
{
    DefinicoesLigacao definicoes = motor_->definicoes();
    definicoes.encriptacao = ModoEncriptacao::Obrigatoria;
    const auto cifrada = ligar(definicoes, "master");
    ASSERT_TRUE(cifrada);
    const auto estado =
        cifrada->Consultar("SELECT encrypt_option FROM sys.dm_exec_connections WHERE session_id = @@SPID");
    ASSERT_TRUE(estado.ok()) << estado.falha().descricao.toStdString();
    ASSERT_FALSE(estado->fim());
    EXPECT_EQ(estado->valor(u"encrypt_option")->emTexto().toUpper(), "TRUE");

    QString razao;
    const auto semCifra = MotorTsql::proprio(&razao, false);
    ASSERT_TRUE(semCifra) << razao.toStdString();
    definicoes = semCifra->definicoes();
    definicoes.encriptacao = ModoEncriptacao::Obrigatoria;
    const Estado recusado = verificarLogin(definicoes);
    ASSERT_FALSE(recusado.ok());
    EXPECT_EQ(recusado.falha().causa, Causa::CifraRecusada) << recusado.falha().descricao.toStdString();
    EXPECT_TRUE(recusado.falha().descricao.contains("a ligação cifrada que Encriptacao=Obrigatoria"))
        << recusado.falha().descricao.toStdString();
    definicoes.encriptacao = ModoEncriptacao::Opcional;
    EXPECT_TRUE(verificarLogin(definicoes).ok());
}
#endif

}  // namespace
