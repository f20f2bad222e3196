#include "cli/ExecutarCli.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

// The demo: the sample server, then its two companies declared with the
// parameters of the first one's record.
TEST(AmostraTeste, DuasEmpresasDeclaradasComOsParametrosDoRegistoDaEmpresa)
{
    QTemporaryDir dir;
    RelogioFixo relogio;
    AmbienteCli ambiente{dir.path(), std::nullopt, &relogio};
    const QString pasta = dir.filePath("servidor");

    const ExecucaoCli criada = ExecutarCli({"amostra", "--pasta", pasta}, ambiente);
    ASSERT_EQ(criada.estado, SaidaEscrito) << criada.erros.toStdString();
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), (QStringList{"EMPA.db", "EMPB.db", "OUTRA.db"}));

    const QString ficheiro = dir.filePath("modelo10.txt");
    const ExecucaoCli r =
        ExecutarCli({"--servidor", "sqlite:" + pasta, "--ano", "2025", "--ficheiro", ficheiro, "--base-dados",
                     "EMPA", "--base-dados", "EMPB", "--base-dados", "OUTRA"},
                    ambiente);
    ASSERT_EQ(r.estado, SaidaEscrito) << r.erros.toStdString();
    EXPECT_EQ(r.erros,
              "Operação concluída!\n"
              "A base de dados OUTRA foi ignorada: não é uma base de dados de salários desta aplicação.\n");
    EXPECT_TRUE(r.saida.contains("Empresas declaradas:      EMPA, EMPB\n")) << r.saida.toStdString();

    const QList<QByteArray> registos = LerFicheiro(ficheiro).split('\n');
    qsizetype j02 = 0;
    for (const QByteArray& registo : registos) {
        if (registo.startsWith("J02")) ++j02;
    }
    EXPECT_GT(j02, 40);
    EXPECT_LT(j02, 80);

    // The same sample, made again elsewhere, gives the same declaration.
    const QString outraPasta = dir.filePath("outro");
    ASSERT_EQ(ExecutarCli({"amostra", "--pasta", outraPasta}, ambiente).estado, SaidaEscrito);
    const QString outroFicheiro = dir.filePath("outro.txt");
    ASSERT_EQ(ExecutarCli({"--servidor", "sqlite:" + outraPasta, "--ano", "2025", "--ficheiro", outroFicheiro,
                           "--base-dados", "EMPA", "--base-dados", "EMPB"},
                          ambiente)
                  .estado,
              SaidaEscrito);
    EXPECT_EQ(LerFicheiro(outroFicheiro), LerFicheiro(ficheiro));
}

TEST(AmostraTeste, SemPastaERecusado)
{
    const ExecucaoCli r = ExecutarCli({"amostra"}, AmbienteCli{});
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_EQ(r.erros, "Deve indicar a pasta (--pasta).\n");
}

}  // namespace
}  // namespace m10::teste
