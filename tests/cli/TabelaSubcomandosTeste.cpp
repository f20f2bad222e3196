// The table of subcommands as the user meets it: each word reaches its own
// command, with its own help and its own hint after a mistake.

#include "cli/ExecutarCli.h"
#include "cli/TabelaSubcomandos.h"

#include <QDir>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace m10::teste {
namespace {

TEST(TabelaSubcomandos, CadaComandoComASuaAjudaEOSeuNomeNosErros)
{
    // Each line of use, as the options' rows make it.
    const QMap<QString, QString> usos{
        {"", "--ano AAAA --ficheiro FICHEIRO --base-dados NOME [--base-dados NOME ...] [opções]"},
        {"amostra", "--pasta PASTA [--substituir]"},
        {"configurar",
         "--servidor NOME [--utilizador NOME] [--autenticacao windows|sql] [--sem-palavra-passe]"},
        {"lote", "--ano AAAA --pasta PASTA [--base-dados NOME ...] [opções]"},
        {"verificar", "FICHEIRO [--estrito]"},
    };
    const QString geral = executarCli({"--help"}, AmbienteCli{}).saida;
    ASSERT_TRUE(
        geral.startsWith("Utilização:\n  modelo10-cli --ano AAAA --ficheiro FICHEIRO --base-dados NOME"))
        << geral.toStdString();
    // The loop walks the real table, so a subcommand missing from usos fails at the check below.
    for (const Subcomando& comando : subcomandos()) {
        const QString nome = comando.nome.toString();
        SCOPED_TRACE(nome.toStdString());
        ASSERT_TRUE(usos.contains(nome));
        const QStringList palavra = nome.isEmpty() ? QStringList() : QStringList{nome};
        // chamado is the call as the user types it, e.g. "modelo10-cli lote ", and it is reused in
        // the usage and hint texts.
        const QString chamado = nome.isEmpty() ? "modelo10-cli " : "modelo10-cli " + nome + ' ';

        EXPECT_TRUE(geral.contains("\n  " + chamado + usos.value(nome) + '\n'));
        if (!nome.isEmpty()) {
            // In the general help, each named subcommand also has a line with its name, one or
            // more spaces, and its description. The description is escaped so its characters match
            // literally.
            EXPECT_TRUE(geral.contains(QRegularExpression(
                "\n  " + nome + " +" + QRegularExpression::escape(comando.descricao.toString()) + '\n')));
        }

        const ExecucaoCli ajuda = executarCli(palavra + QStringList{"--help"}, AmbienteCli{});
        EXPECT_EQ(ajuda.estado, SaidaEscrito);
        EXPECT_TRUE(ajuda.erros.isEmpty());
        // A subcommand's own help opens with its usage and a blank line, and has no Comandos
        // section. The declaration's help is the general help checked above.
        if (!nome.isEmpty()) {
            EXPECT_TRUE(ajuda.saida.startsWith("Utilização: " + chamado + usos.value(nome) + "\n\n"))
                << ajuda.saida.toStdString();
            EXPECT_FALSE(ajuda.saida.contains("Comandos:"));
        }

        const ExecucaoCli errado = executarCli(palavra + QStringList{"--opcao-inexistente"}, AmbienteCli{});
        EXPECT_EQ(errado.estado, SaidaUtilizacao);
        // The hint names the command as called, e.g. "Veja modelo10-cli lote --help.".
        EXPECT_EQ(errado.erros, "Opção desconhecida: --opcao-inexistente.\nVeja " + chamado + "--help.\n");
        EXPECT_TRUE(errado.saida.isEmpty());
    }
}

// A word that names no subcommand is the declaration's mistake, as before
// there were subcommands: a database named without --base-dados.
TEST(TabelaSubcomandos, PalavraQueNaoEComandoEDaDeclaracao)
{
    // EMPA is not a subcommand word, so the declaration parser receives it and refuses it as a
    // stray positional argument.
    const ExecucaoCli r = executarCli({"EMPA", "--ano", "2024"}, AmbienteCli{});
    EXPECT_EQ(r.estado, SaidaUtilizacao);
    EXPECT_EQ(r.erros, "Argumento inesperado: EMPA.\nVeja modelo10-cli --help.\n");
}

// Reading the options says what running would say about a mistake, and
// touches nothing when the options are good: it may be given anything.
TEST(TabelaSubcomandos, LerAsOpcoesDizOMesmoQueCorrerEMasNadaFaz)
{
    const QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString dentro = pasta.filePath("nova");
    // These lines cover missing required options and bases that differ only in case and spacing.
    // They also cover a bad year, a zero time limit, missing or repeated values, extra positionals
    // and a value attached to a switch.
    const QStringList errados[] = {
        {"--ano", "2024"},
        {"--ano", "2024", "--base-dados", "EMPA", "--base-dados", "empa", "--ficheiro", dentro},
        {"--ano", "1999", "--base-dados", "EMPA", "--ficheiro", dentro},
        {"--ano", "2024", "--base-dados", "EMPA", "--ficheiro", dentro, "--tempo-limite", "0"},
        {"amostra"},
        {"amostra", "--pasta"},
        {"amostra", "--pasta", dentro, "--pasta", dentro},
        {"configurar", "--utilizador", "sa"},
        {"configurar", "--servidor", "SRV", "extra"},
        {"verificar"},
        {"verificar", "a.txt", "b.txt"},
        {"verificar", "--estrito=1", "a.txt"},
        {"verificar", "--estrito", "a.txt", "--estrito"},
    };
    for (const QStringList& argumentos : errados) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        // lerLinhaComandos takes the program name first, as argv does; executarCli takes the
        // arguments without it.
        const Estado lido = lerLinhaComandos(QStringList{"modelo10-cli"} + argumentos);
        ASSERT_FALSE(lido.ok());
        EXPECT_EQ(lido.falha().origem, Origem::Utilizacao);
        // The reader's description plus a newline must equal exactly what a run writes to standard
        // error.
        EXPECT_EQ(lido.falha().descricao + '\n', executarCli(argumentos, AmbienteCli{}).erros);
    }
    // The good lines point at "nova", which does not exist, including as a sqlite: server and as a
    // sample folder.
    const QStringList bons[] = {
        {"--help"},
        {"--ano", "2024", "--base-dados", "EMPA", "--ficheiro", dentro, "--servidor", "sqlite:" + dentro},
        {"amostra", "--pasta", dentro},
        {"configurar", "--servidor", "SRV"},
        {"verificar", dentro, "--estrito"},
    };
    for (const QStringList& argumentos : bons) {
        SCOPED_TRACE(argumentos.join(' ').toStdString());
        const Estado lido = lerLinhaComandos(QStringList{"modelo10-cli"} + argumentos);
        EXPECT_TRUE(lido.ok()) << lido.falha().descricao.toStdString();
    }
    // Reading the good lines created nothing, not even the folder or database they name.
    EXPECT_TRUE(QDir(pasta.path()).isEmpty());
}

}  // namespace
}  // namespace m10::teste
