#include "cli/ExecutarCli.h"
#include "support/BasePagamentos.h"
#include "support/ServidorTeste.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// The same two companies declared through the stand-in SQL Server (ODBC,
// DECIMAL columns) and through the embedded engine give the same bytes.
TEST(DeclaracaoTdsTeste, MesmoFicheiroQuePeloMotorEmbutido)
{
    QTemporaryDir dir;
    const QString pasta = dir.filePath("servidor");
    ASSERT_TRUE(QDir().mkpath(pasta));

    BasePagamentos a;
    a.func1 = {{"1", "100000001"}, {"O'2", "100000002"}, {"3", "100000003"}};
    a.mov = {
        {2024, "1", "001", "123456.7891"}, {2024, "1", "053", "0.0050"},  {2024, "1", "054", "-12.34"},
        {2024, "O'2", "070", "10.00"},     {2024, "O'2", "073", "-2.50"}, {2024, "O'2", "099", QVariant()},
        {2024, "3", "500", "99999999.99"}, {2023, "3", "500", "1.00"},    {2024, "4", "001", "5.00"}};
    a.empresa = {{501234567, "0345", "123456789", "987654321"}};
    ASSERT_TRUE(CriarBasePagamentos(pasta + "/EMPA.db", a).ok());
    BasePagamentos b;
    b.func1 = {{"10", "200000010"}, {"11", "200000011"}};
    b.mov = {{2024, "10", "017", "850.00"}, {2024, "10", "018", "850.00"}, {2024, "11", "071", "3.3333"}};
    ASSERT_TRUE(CriarBasePagamentos(pasta + "/EMPB.db", b).ok());

    QString erro;
    const auto servidorTds = ServidorTds::Iniciar(pasta, "gabinete", "s3gr;do=1", &erro);
    ASSERT_TRUE(servidorTds) << erro.toStdString();

    RelogioFixo relogio;
    const auto declarar = [&](const QString& servidor, const QString& ficheiro,
                              std::optional<QString> password) {
        const AmbienteCli ambiente{dir.path(), std::move(password), &relogio};
        return ExecutarCli({"--servidor", servidor, "--utilizador", "gabinete", "--ano", "2024", "--ficheiro",
                            ficheiro, "--base-dados", "EMPA", "--base-dados", "EMPB"},
                           ambiente);
    };
    const ExecucaoCli porSqlite = declarar("sqlite:" + pasta, dir.filePath("sqlite.txt"), std::nullopt);
    ASSERT_EQ(porSqlite.estado, SaidaEscrito) << porSqlite.erros.toStdString();
    const ExecucaoCli porTds = declarar(servidorTds->nomeServidor(), dir.filePath("tds.txt"), "s3gr;do=1");
    ASSERT_EQ(porTds.estado, SaidaEscrito) << porTds.erros.toStdString();

    EXPECT_EQ(LerFicheiro(dir.filePath("tds.txt")), LerFicheiro(dir.filePath("sqlite.txt")));
    EXPECT_TRUE(LerFicheiro(dir.filePath("tds.txt")).contains("100000002"));
    EXPECT_EQ(porTds.saida.section('\n', 1), porSqlite.saida.section('\n', 1));  // all but the file's path

    const ExecucaoCli recusado = declarar(servidorTds->nomeServidor(), dir.filePath("x.txt"), "errada");
    EXPECT_EQ(recusado.estado, SaidaFalha);
    EXPECT_TRUE(recusado.erros.contains("gabinete")) << recusado.erros.toStdString();
}

}  // namespace
}  // namespace m10::teste
