// The movement queries of a run sent several per request to SQL Server (the
// stand-in, through FreeTDS): the file is the same at every batch size, and a
// statement of a batch that fails fails the run at that database, whatever
// the server did with the others, leaving the old file as it was.

#include "declaration/execucao/ExecucaoDeclaracao.h"
#include "platform/ficheiros/GravadorFicheiroAtomico.h"
#include "platform/motores/LigadorServidor.h"
#include "support/BasePagamentos.h"
#include "support/DeclaracaoAnterior.h"
#include "support/LerFicheiro.h"
#include "support/RelogioFixo.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

const QString Utilizador = QStringLiteral("gabinete");
const QString Password = QStringLiteral("pw");

// Eight employees listed in this order, each with its own amounts: a quote
// inside one number (its query doubles it), a number too long for a small
// request, one employee of another year only, who is not listed.
teste::BasePagamentos empresa()
{
    const QString longo = QString(300, u'9');
    teste::BasePagamentos base;
    base.func1 = {{"1", "100000001"},   {"2", "100000002"},   {"3", "100000003"},
                  {"4", "100000004"},   {"5", "100000005"},   {"6", "100000006"},
                  {longo, "100000007"}, {"O'8", "100000008"}, {"9", "100000009"}};
    base.mov = {{2024, "1", "001", "1000.00"}, {2024, "1", "053", "100.00"}, {2024, "2", "001", "2000.00"},
                {2024, "3", "017", "300.30"},  {2024, "3", "054", "33.00"},  {2024, "4", "070", "4.00"},
                {2024, "4", "073", "1.00"},    {2024, "5", "099", "5.00"},   {2024, "6", "500", "6.06"},
                {2024, longo, "001", "7.77"},  {2024, "O'8", "001", "8.00"}, {2024, "O'8", "054", "0.88"},
                {2023, "9", "001", "9.00"}};
    base.empresa = {{"501234567", "0345", "123456789", "987654321"}};
    return base;
}
constexpr int Listados = 8;

CamposDeclaracao campos(const QString& ficheiro)
{
    return {*Ano::deTexto(u"2024"), ficheiro, "501234567", "0345", "123456789", "987654321"};
}

ResultadoDeclaracao declarar(const DefinicoesLigacao& definicoes, const QString& ficheiro)
{
    LigadorServidor ligador(definicoes);
    GravadorFicheiroAtomico gravador({});
    const teste::RelogioFixo relogio;
    ExecucaoDeclaracao execucao(ligador, gravador, relogio);
    TotaisDeclaracao totais;
    return execucao.executar(campos(ficheiro), {QStringLiteral("EMPA")}, totais);
}

// The requests of the stand-in's log that carried movement queries.
int pedidosMovimentos(const QString& registo)
{
    static const QRegularExpression pedido(QStringLiteral("^\\S+ \\[\\d+\\] SQL Select \\*  from MOV "),
                                           QRegularExpression::MultilineOption);
    int n = 0;
    for (auto it = pedido.globalMatch(QString::fromUtf8(teste::lerFicheiro(registo))); it.hasNext();
         it.next())
        ++n;
    return n;
}

class LimitesPedidoTeste : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(QDir().mkpath(pasta()));
        ASSERT_TRUE(teste::criarBasePagamentos(pasta() + QStringLiteral("/EMPA.db"), empresa()).ok());
    }

    QString pasta() const { return dir_.filePath(QStringLiteral("servidor")); }

    std::unique_ptr<teste::ServidorTds> iniciar(const QStringList& opcoes, const QString& registo = {})
    {
        QString erro;
        auto servidor = teste::ServidorTds::iniciar(pasta(), Utilizador, Password, &erro,
                                                    QStringLiteral("127.0.0.1"), opcoes, registo);
        EXPECT_TRUE(servidor) << erro.toStdString();
        return servidor;
    }

    QTemporaryDir dir_;
};

// Any split of the employees into requests gives the embedded engine's bytes:
// one a request, two, three (neighbours in different requests), all in one,
// and a byte limit that sends the long number alone.
TEST_F(LimitesPedidoTeste, MesmosBytesAQualquerTamanhoDoLote)
{
    const QString embutido = dir_.filePath(QStringLiteral("embutido.txt"));
    const ResultadoDeclaracao pelaBase = declarar({QStringLiteral("sqlite:") + pasta(), {}, {}}, embutido);
    ASSERT_EQ(pelaBase.desfecho, ResultadoDeclaracao::Desfecho::Concluida)
        << pelaBase.mensagem().toStdString();
    ASSERT_EQ(pelaBase.funcionarios, Listados);
    const QByteArray esperado = teste::lerFicheiro(embutido);

    struct Caso {
        LimitesPedido limites;
        int pedidos;  // of movement queries
    };
    const Caso casos[] = {
        {{1, 64 * 1024}, Listados}, {{2, 64 * 1024}, 4}, {{3, 64 * 1024}, 3},
        {{100, 64 * 1024}, 1},      {{100, 400}, 4},  // 1-3 | 4-6 | the long one alone | O'8
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(testing::Message()
                     << caso.limites.instrucoes << " consultas, " << caso.limites.bytes << " bytes");
        const QString registo = dir_.filePath(
            QStringLiteral("registo-%1-%2.txt").arg(caso.limites.instrucoes).arg(caso.limites.bytes));
        const auto servidor = iniciar({}, registo);
        ASSERT_TRUE(servidor);
        DefinicoesLigacao definicoes{servidor->nomeServidor(), Utilizador, Password};
        definicoes.limites = caso.limites;
        const QString ficheiro = dir_.filePath(QStringLiteral("tds.txt"));
        QFile::remove(ficheiro);
        const ResultadoDeclaracao resultado = declarar(definicoes, ficheiro);
        ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida)
            << resultado.mensagem().toStdString();
        EXPECT_EQ(teste::lerFicheiro(ficheiro), esperado);
        EXPECT_EQ(pedidosMovimentos(registo), caso.pedidos);
    }
}

// A server slow to answer gets smaller requests, down to one query each, so
// that a request holds no more than the time limit allows: 300 ms a request
// against a limit of 1 s halves each one after the first eight.
TEST_F(LimitesPedidoTeste, ServidorLentoRecebePedidosMenores)
{
    const QString registo = dir_.filePath(QStringLiteral("registo.txt"));
    const auto servidor = iniciar({QStringLiteral("--atraso-ms"), QStringLiteral("300")}, registo);
    ASSERT_TRUE(servidor);
    teste::BasePagamentos base = empresa();
    for (int i = 10; i < 22; ++i) {
        base.func1.append({QString::number(i), QString::number(100000000 + i)});
        base.mov.append({2024, QString::number(i), "001", "1.00"});
    }
    ASSERT_TRUE(teste::criarBasePagamentos(pasta() + QStringLiteral("/EMPA.db"), base).ok());
    const DefinicoesLigacao definicoes{servidor->nomeServidor(), Utilizador, Password, 1};
    const QString ficheiro = dir_.filePath(QStringLiteral("lento.txt"));
    const ResultadoDeclaracao resultado = declarar(definicoes, ficheiro);
    ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Concluida)
        << resultado.mensagem().toStdString();
    EXPECT_EQ(resultado.funcionarios, Listados + 12);
    EXPECT_EQ(pedidosMovimentos(registo), 9);  // 8, 4, 2 and one by one
}

// A server that does not count rows (SET NOCOUNT ON): FreeTDS then drops
// the result of a query without rows from a request, and the results left
// cannot be told apart. The queries are asked again one per request, and so
// is every later one on that connection; each employee still gets its own.
TEST_F(LimitesPedidoTeste, ServidorQueNaoContaLinhasRecebeUmaConsultaPorPedido)
{
    const QString registo = dir_.filePath(QStringLiteral("registo.txt"));
    const auto servidor = iniciar({QStringLiteral("--sem-contagem")}, registo);
    ASSERT_TRUE(servidor);
    auto ligada =
        LigadorServidor({servidor->nomeServidor(), Utilizador, Password}).LIgarBd(QStringLiteral("EMPA"));
    ASSERT_TRUE(ligada.ok()) << ligada.falha().descricao.toStdString();
    const auto movimentos = [](const char* nfunc) {
        return QStringLiteral("Select *  from MOV where Ano=2024  and NFunc ='%1' ")
            .arg(QLatin1StringView(nfunc));
    };
    QList<int> linhas;
    for (int vez = 0; vez < 2; ++vez) {
        const Estado lidas = (*ligada)->ConsultarVarias(
            {movimentos("1"), movimentos("ninguém"), movimentos("3"), movimentos("2")},
            [&linhas](qsizetype, LinhasConsulta& registos) {
                linhas.append(registos.contagemRegistos());
                return true;
            });
        ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
    }
    EXPECT_EQ(linhas, (QList<int>{2, 0, 2, 1, 2, 0, 2, 1}));
    EXPECT_EQ(pedidosMovimentos(registo), 1 + 4 + 4);
}

// The third statement of a request fails in each way a server can: an error
// after which the server goes on with the batch, one that ends the batch,
// the connection dropped, an unreadable reply, no answer within the time
// limit. The run stops at that database, names the employee where it can,
// and the declaration on disk is untouched.
TEST_F(LimitesPedidoTeste, FalhaNaTerceiraConsultaDoPedidoFazFalharABase)
{
    struct Caso {
        const char* avaria;
        QString explicacao;
        bool nomeiaTerceiro;  // the first two were read; a request given up on names its first
    };
    const Caso casos[] = {
        {"--falhar-em", QStringLiteral("Erro simulado pelo servidor de teste."), true},
        {"--abortar-em", QStringLiteral("chosen as the deadlock victim"), true},
        {"--fechar-em", QStringLiteral("a ligação ao servidor perdeu-se."), true},
        {"--ilegivel-em", QStringLiteral("o controlador ODBC não conseguiu ler a resposta do servidor."),
         true},
        {"--silencio-em", QStringLiteral("o servidor não respondeu em 2 segundos."), false},
    };
    const QString ficheiro = dir_.filePath(QStringLiteral("modelo10.txt"));
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.avaria);
        {
            QFile anterior(ficheiro);
            ASSERT_TRUE(anterior.open(QIODevice::WriteOnly | QIODevice::Truncate));
            anterior.write(teste::declaracaoAnterior());
        }
        const auto servidor = iniciar({QString::fromLatin1(caso.avaria), QStringLiteral("NFunc ='3'")});
        ASSERT_TRUE(servidor);
        const DefinicoesLigacao definicoes{servidor->nomeServidor(), Utilizador, Password, 2};
        const ResultadoDeclaracao resultado = declarar(definicoes, ficheiro);
        ASSERT_EQ(resultado.desfecho, ResultadoDeclaracao::Desfecho::Falhou)
            << resultado.mensagem().toStdString();
        EXPECT_EQ(resultado.baseFalhada, QStringLiteral("EMPA"));
        const QString mensagem = resultado.mensagem();
        EXPECT_TRUE(
            mensagem.contains(QStringLiteral("Funcionário %1, ano 2024: não foi possível ler os movimentos")
                                  .arg(caso.nomeiaTerceiro ? QStringLiteral("3") : QStringLiteral("1"))))
            << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(QStringLiteral("Erro ao consultar a base de dados EMPA do servidor ") +
                                      servidor->nomeServidor()))
            << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(caso.explicacao)) << mensagem.toStdString();
        EXPECT_TRUE(mensagem.contains(TextoNadaGravado)) << mensagem.toStdString();
        EXPECT_EQ(teste::lerFicheiro(ficheiro), teste::declaracaoAnterior());
    }
}

}  // namespace
