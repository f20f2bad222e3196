/*
 * Holds the table of modelo10-cli subcommands and derives the lookup by name and the help texts
 * from it. Each row ties a name to its options, help, runner and option reader. subcomando
 * searches the rows, and textoAjuda builds each row's line of use from its options and positional
 * arguments.
 */
#include "cli/TabelaSubcomandos.h"

#include "cli/ComandoAmostra.h"
#include "cli/ComandoConfigurar.h"
#include "cli/ComandoDeclarar.h"
#include "cli/ComandoLote.h"
#include "cli/ComandoVerificar.h"
#include "cli/OpcoesDeclaracao.h"
#include "cli/OpcoesLote.h"

#include <algorithm>

namespace m10 {
namespace {

// The nameless declaration row must stay first: subcomando falls back to front(), and textoAjuda
// treats the empty name as the program's own help.
const Subcomando Tabela[] = {
    {u"",
     {},
     opcoesDeclaracao,
     u"Grava a declaração Modelo 10 de um ano.",
     ajudaDeclarar,
     comandoDeclarar,
     soLerOpcoes<lerOpcoesDeclaracao>},
    {u"amostra",
     {},
     opcoesAmostra,
     u"Cria um servidor de exemplo para o motor embutido.",
     ajudaAmostra,
     comandoAmostra,
     soLerOpcoes<lerOpcoesAmostra>},
    {u"configurar",
     {},
     opcoesConfigurar,
     u"Grava o servidor e o utilizador no ficheiro de configuração.",
     ajudaConfigurar,
     comandoConfigurar,
     soLerOpcoes<lerOpcoesConfigurar>},
    {u"lote",
     {},
     opcoesLote,
     u"Declara cada empresa do servidor num ficheiro seu, de uma só vez.",
     ajudaLote,
     comandoLote,
     soLerOpcoes<lerOpcoesLote>},
    {u"verificar", FicheiroAVerificar, opcoesVerificar,
     u"Verifica um ficheiro Modelo 10 e indica o que tem de errado.", ajudaVerificar, comandoVerificar,
     soLerOpcoes<lerOpcoesVerificar>},
};

QString linhaUso(const Subcomando& comando)
{
    QString linha = QStringLiteral("modelo10-cli");
    // The declaration has no name, so its line is just the program followed by its options.
    if (!comando.nome.isEmpty()) linha += u' ' + comando.nome.toString();
    return linha + u' ' + textoUso(comando.opcoes(), comando.posicionais.toString());
}

}  // namespace

std::span<const Subcomando> subcomandos()
{
    return Tabela;
}

const Subcomando& subcomando(QStringView nome)
{
    for (const Subcomando& comando : subcomandos()) {
        // Rows with an empty name are skipped, so an empty or unknown nome falls through to the
        // first row.
        if (!comando.nome.isEmpty() && comando.nome == nome) return comando;
    }
    return subcomandos().front();
}

QString textoAjuda(const Subcomando& comando)
{
    if (!comando.nome.isEmpty()) {
        return QStringLiteral("Utilização: ") + linhaUso(comando) + QStringLiteral("\n\n") + comando.ajuda();
    }
    QString texto = QStringLiteral("Utilização:\n");
    for (const Subcomando& c : subcomandos()) texto += QStringLiteral("  ") + linhaUso(c) + u'\n';
    texto += u'\n' + comando.ajuda() + QStringLiteral("\nComandos:\n");
    // The command column is as wide as the longest name plus three blanks. For example, with
    // verificar (9 letters) as the longest, every name is padded to 12.
    qsizetype largura = 0;
    for (const Subcomando& c : subcomandos()) largura = std::max(largura, c.nome.size());
    for (const Subcomando& c : subcomandos()) {
        if (c.nome.isEmpty()) continue;
        texto += QStringLiteral("  ") + c.nome.toString().leftJustified(largura + 3) +
                 c.descricao.toString() + u'\n';
    }
    return texto + QStringLiteral("\nAjuda de cada comando: modelo10-cli COMANDO --help.\n");
}

}  // namespace m10
