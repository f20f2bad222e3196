/*
 * Reads and checks the option values the declaration and the batch share: digit-only numbers, the
 * year, the time limit and the authentication mode. Each refusal is a Utilizacao failure with a
 * Portuguese message. Database names are compared as the server compares them, ignoring case and
 * trailing spaces but not leading ones. That comparison underlies the refusal helpers, which
 * return a message or the empty text for a repeated --base-dados, a repeated or overlapping
 * --excluir, and an exclusion the server does not list with exactly that spelling.
 */
#include "cli/OpcoesPartilhadas.h"

#include "platform/DefinicoesLigacao.h"

namespace m10 {
namespace {

// A database's name as the server compares it: its trailing blanks do not
// count (its case does not either); its leading ones do.
QString semBrancosFinais(const QString& nome)
{
    // Only the space character is trimmed, from the end only: "Vendas  " becomes "Vendas", while "
    // Vendas" keeps its leading space.
    qsizetype fim = nome.size();
    while (fim > 0 && nome.at(fim - 1) == u' ') --fim;
    return nome.left(fim);
}

bool mesmaBase(const QString& a, const QString& b)
{
    // "vendas " and "VENDAS" are the same base; " Vendas" and "Vendas" are not.
    return semBrancosFinais(a).compare(semBrancosFinais(b), Qt::CaseInsensitive) == 0;
}

// The first name of `nomes` the server would take for an earlier one; -1 when none.
qsizetype repetida(const QStringList& nomes)
{
    // Each name is compared with every name before it, and the later one of the first pair found
    // is returned: for {"A", "b", "a "} the result is 2.
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (mesmaBase(nomes[i], nomes[j])) return i;
        }
    }
    return -1;
}

}  // namespace

std::optional<int> numeroDaOpcao(QStringView valor)
{
    // Nine digits at most: more would not fit an int, and no option wants them.
    if (valor.isEmpty() || valor.size() > 9) return std::nullopt;
    int numero = 0;
    for (const QChar c : valor) {
        // Only ASCII digits pass: a sign, a blank or any other digit script returns nothing.
        // Leading zeros are accepted, so "007" gives 7.
        if (c < u'0' || c > u'9') return std::nullopt;
        // For "42": 0*10+4 gives 4, then 4*10+2 gives 42.
        numero = numero * 10 + (c.unicode() - u'0');
    }
    return numero;
}

Resultado<Ano> lerOpcaoAno(const QString& valor)
{
    // The message puts TextoAnoInvalido first, then tells how to give the year and the accepted
    // range.
    const std::optional<Ano> ano = Ano::deTexto(valor);
    if (ano) return *ano;
    return Falha{Origem::Utilizacao, QStringLiteral("%1\nIndique o ano da declaração com --ano, de %2 a %3.")
                                         .arg(TextoAnoInvalido)
                                         .arg(Ano::Minimo)
                                         .arg(Ano::Maximo)};
}

Resultado<int> lerOpcaoTempoLimite(const QString& valor)
{
    // The digits-only check runs first, so "+30" or " 30" is refused here whatever
    // lerTempoLimiteConsulta would make of it.
    const std::optional<int> segundos =
        numeroDaOpcao(valor) ? lerTempoLimiteConsulta(valor) : std::optional<int>();
    if (segundos) return *segundos;
    return Falha{
        Origem::Utilizacao,
        QStringLiteral("O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a %1.")
            .arg(TempoLimiteConsultaMaximo)};
}

QCommandLineOption opcaoAutenticacao()
{
    // Long name only, with "windows|sql" as the value's name.
    return QCommandLineOption(QStringLiteral("autenticacao"), {}, QStringLiteral("windows|sql"));
}

QString ajudaOpcaoAutenticacao()
{
    return QString::fromUtf8(
        "  --autenticacao windows|sql\n"
        "                        Como se inicia sessão no SQL Server: windows (autenticação do\n"
        "                        Windows) ou sql (autenticação do SQL Server). Sem esta opção, a do\n"
        "                        ficheiro de configuração; com --servidor, sql. No Windows, a\n"
        "                        autenticação do Windows é a do utilizador com sessão iniciada:\n"
        "                        --utilizador e MODELO10_PASSWORD não são usados. No Linux, é uma\n"
        "                        conta do domínio, --utilizador DOMINIO\\utilizador, com a sua\n"
        "                        palavra-passe.\n");
}

Resultado<std::optional<ModoAutenticacao>> lerOpcaoAutenticacao(const QCommandLineParser& parser,
                                                                const QCommandLineOption& opcao)
{
    // Not given is a success holding an empty optional, which leaves the choice to the settings.
    if (!parser.isSet(opcao)) return std::optional<ModoAutenticacao>();
    const std::optional<ModoAutenticacao> modo = lerModoAutenticacao(parser.value(opcao));
    if (modo) return modo;
    return Falha{Origem::Utilizacao,
                 QStringLiteral("O valor de --autenticacao não é válido: indique windows (autenticação do "
                                "Windows) ou sql (autenticação do SQL Server).")};
}

// The message names the later of the two names, with its trailing spaces removed.
QString recusaBasesRepetidas(const QStringList& bases)
{
    const qsizetype i = repetida(bases);
    if (i < 0) return {};
    return QStringLiteral(
               "A base de dados %1 foi indicada mais de uma vez: os seus funcionários seriam declarados em "
               "duplicado.")
        .arg(semBrancosFinais(bases[i]));
}

QString recusaExcluidas(const QStringList& excluidas, const QStringList& bases)
{
    // Repeats within --excluir are checked first. A list that both repeats a name and overlaps
    // --base-dados is refused for the repeat.
    if (const qsizetype i = repetida(excluidas); i >= 0) {
        return QStringLiteral("A base de dados %1 foi indicada mais de uma vez em --excluir.")
            .arg(semBrancosFinais(excluidas[i]));
    }
    // The overlap reported is the first one in --excluir order.
    for (const QString& excluida : excluidas) {
        for (const QString& base : bases) {
            if (!mesmaBase(excluida, base)) continue;
            return QStringLiteral(
                       "A base de dados %1 foi indicada em --base-dados e em --excluir: indique-a só numa "
                       "delas.")
                .arg(semBrancosFinais(excluida));
        }
    }
    return {};
}

QString recusaExcluidasDoServidor(const QStringList& excluidas, const QStringList& listadas)
{
    for (const QString& excluida : excluidas) {
        // Only an exact, case-sensitive match with the server's list passes. A name that differs
        // only by case or trailing spaces is still refused, and the message adds the server's
        // spelling. Only the first unmatched name is reported.
        if (listadas.contains(excluida)) continue;
        QString texto =
            QStringLiteral("O servidor não tem a base de dados \"%1\" indicada em --excluir.").arg(excluida);
        for (const QString& listada : listadas) {
            if (mesmaBase(excluida, listada)) {
                texto += QStringLiteral(" Indique o nome como o servidor o mostra: \"%1\".").arg(listada);
                break;
            }
        }
        return texto;
    }
    return {};
}

}  // namespace m10
