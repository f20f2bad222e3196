// A SQL Server that cannot be reached fails within the login timeout.

#include "platform/ConstrutorLigacao.h"
#include "platform/Ligacao.h"
#include "platform/OperacoesServidor.h"

#include <QElapsedTimer>
#include <QTcpServer>

#include <gtest/gtest.h>

using namespace m10;

namespace {

Estado Abrir(const QString& servidor, int segundos)
{
    ConstrutorLigacao construtor;
    construtor.Servidor(servidor);
    construtor.BaseDados(QStringLiteral("master"));
    construtor.Utilizador(QStringLiteral("sa"));
    construtor.Password(QStringLiteral("x"));
    auto descricao = construtor.Descricao();
    if (!descricao) return descricao.falha();
    descricao->tempoLigacao = std::chrono::seconds(segundos);
    Ligacao ligacao;
    return ligacao.Abrir(*descricao);
}

TEST(LigacaoRecusada, PortaFechadaFalhaDeImediato)
{
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    QElapsedTimer relogio;
    relogio.start();
    const auto estado = Abrir(QStringLiteral("127.0.0.1,%1").arg(porta), 15);
    EXPECT_FALSE(estado.ok());
    EXPECT_LT(relogio.elapsed(), 5000);
    EXPECT_TRUE(
        estado.falha().descricao.startsWith(QStringLiteral("Não foi possível ligar à base de dados master")))
        << estado.falha().descricao.toStdString();
}

TEST(LigacaoRecusada, ServidorMudoFalhaNoTempoDeLigacao)
{
    // Accepts the connection (the system does it for the listening socket) and never says a word.
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    QElapsedTimer relogio;
    relogio.start();
    const auto estado = Abrir(QStringLiteral("127.0.0.1,%1").arg(mudo.serverPort()), 2);
    const qint64 decorrido = relogio.elapsed();
    EXPECT_FALSE(estado.ok());
    EXPECT_GE(decorrido, 1500);
    EXPECT_LT(decorrido, 8000);
    EXPECT_FALSE(estado.falha().descricao.isEmpty()) << estado.falha().descricao.toStdString();
}

TEST(LigacaoRecusada, OperacoesDoServidorDevolvemAFalha)
{
    quint16 porta = 0;
    {
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::LocalHost));
        porta = livre.serverPort();
    }
    const DefinicoesLigacao definicoes{QStringLiteral("127.0.0.1,%1").arg(porta), QStringLiteral("sa"),
                                       QStringLiteral("x")};
    EXPECT_FALSE(listarBasesDados(definicoes).ok());
    EXPECT_FALSE(verificarLogin(definicoes).ok());
    EXPECT_FALSE(verificarLogin({QStringLiteral("sqlite:/nao/existe"), {}, {}}).ok());
}

}  // namespace
