// The settings the program reads from its file beside the login: the keys
// written by hand in plain text.

#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/FicheiroConfiguracao.h"
#include "platform/motores/CodificadorTexto.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace m10;

namespace {

// Each test gets a fresh temporary folder whose settings path comes from caminhoConfiguracao. The
// server SRV is already stored there, so lerDefinicoesGuardadas has a server and only the key
// under test changes between reads.
class DefinicoesGuardadas : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(pasta_.isValid());
        ficheiro_.DefinirFicheiro(caminhoConfiguracao(pasta_.path()));
        // The server is stored as CodificadorTexto::Codificar writes it, not in plain text. The
        // keys tested below are stored in plain text.
        ASSERT_TRUE(ficheiro_.GravarValor("SQL", "Servidor", CodificadorTexto::Codificar("SRV")).ok());
    }

    QTemporaryDir pasta_;
    FicheiroConfiguracao ficheiro_;
};

// "Encriptacao": absent or Opcional, Obrigatoria (with or without its accent,
// in any case); anything else stops with its key and what it takes.
TEST_F(DefinicoesGuardadas, EncriptacaoEscritaAMao)
{
    // Before any Encriptacao key is written, the mode read is Opcional.
    EXPECT_EQ(lerDefinicoesGuardadas(ficheiro_)->encriptacao, ModoEncriptacao::Opcional);
    struct Caso {
        const char* texto;
        std::optional<ModoEncriptacao> lida;
    };
    // Case, the accent on the "o" and spaces at the ends do not matter. A near miss such as
    // "Obrigatorio" fails, and so does a word like "sim".
    const Caso casos[] = {
        {"Obrigatoria", ModoEncriptacao::Obrigatoria},
        {"obrigatória", ModoEncriptacao::Obrigatoria},
        {" OBRIGATÓRIA ", ModoEncriptacao::Obrigatoria},
        {"Opcional", ModoEncriptacao::Opcional},
        {"sim", std::nullopt},
        {"Obrigatorio", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        // Each case writes over the same key, so every read sees only that case's value.
        ASSERT_TRUE(ficheiro_.GravarValor("SQL", "Encriptacao", QString::fromUtf8(caso.texto)).ok());
        const Resultado<DefinicoesLigacao> lidas = lerDefinicoesGuardadas(ficheiro_);
        if (caso.lida) {
            ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
            EXPECT_EQ(lidas->encriptacao, *caso.lida);
        } else {
            ASSERT_FALSE(lidas.ok());
            // A bad value is a configuration failure. Its description names the key, the section
            // and the file, and ends with the two accepted words.
            EXPECT_EQ(lidas.falha().origem, Origem::Configuracao);
            EXPECT_TRUE(lidas.falha().descricao.contains(
                "O valor \"Encriptacao\" da secção \"SQL\" do ficheiro de configuração"))
                << lidas.falha().descricao.toStdString();
            EXPECT_TRUE(lidas.falha().descricao.endsWith("não é válido: indique Opcional ou Obrigatoria."))
                << lidas.falha().descricao.toStdString();
        }
    }
}

// "Autenticacao": absent or SQL, Windows, in any case; anything else stops.
// What is stored is read back, in plain text.
TEST_F(DefinicoesGuardadas, AutenticacaoGuardadaELida)
{
    // Before any Autenticacao key is written, the mode read is SqlServer.
    EXPECT_EQ(lerDefinicoesGuardadas(ficheiro_)->autenticacao, ModoAutenticacao::SqlServer);
    struct Caso {
        const char* texto;
        std::optional<ModoAutenticacao> lida;
    };
    // "Windows" and "SQL" are accepted in any case and with a leading space. Any other method name
    // fails.
    const Caso casos[] = {
        {"Windows", ModoAutenticacao::Windows},
        {" windows", ModoAutenticacao::Windows},
        {"SQL", ModoAutenticacao::SqlServer},
        {"sql", ModoAutenticacao::SqlServer},
        {"Kerberos", std::nullopt},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.texto);
        ASSERT_TRUE(ficheiro_.GravarValor("SQL", "Autenticacao", QString::fromUtf8(caso.texto)).ok());
        const Resultado<DefinicoesLigacao> lidas = lerDefinicoesGuardadas(ficheiro_);
        if (caso.lida) {
            ASSERT_TRUE(lidas.ok()) << lidas.falha().descricao.toStdString();
            EXPECT_EQ(lidas->autenticacao, *caso.lida);
        } else {
            ASSERT_FALSE(lidas.ok());
            EXPECT_TRUE(lidas.falha().descricao.endsWith(
                "não é válido: indique Windows (autenticação do Windows) ou SQL (autenticação do SQL "
                "Server)."))
                << lidas.falha().descricao.toStdString();
        }
    }

    // Round trip for each mode: guardarDefinicoes stores the plain word Windows or SQL, and
    // reading the file back gives the same mode.
    for (const ModoAutenticacao modo : {ModoAutenticacao::Windows, ModoAutenticacao::SqlServer}) {
        DefinicoesLigacao definicoes{"SRV", "GABINETE\\ana", "x"};
        definicoes.autenticacao = modo;
        ASSERT_TRUE(guardarDefinicoes(ficheiro_, definicoes).ok());
        EXPECT_EQ(*ficheiro_.LerValor("SQL", "Autenticacao"),
                  modo == ModoAutenticacao::Windows ? "Windows" : "SQL");
        EXPECT_EQ(lerDefinicoesGuardadas(ficheiro_)->autenticacao, modo);
    }
}

}  // namespace
