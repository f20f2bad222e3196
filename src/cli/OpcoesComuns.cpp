/*
 * Defines the shared options once and reads their values. opcaoComum gives each option's name,
 * value and help. opcoesComComuns lays the options out in one fixed order, with the command's own
 * options in between. lerOpcoesComuns parses through a LeituraOpcoes, then turns the values into
 * OpcoesComuns and stops at the first mistake with a failure of origin Utilizacao. The parse has
 * to run first, because ajuda, valor, indicada and valores read the parser's state;
 * lerOpcaoAutenticacao likewise expects a LeituraOpcoes that has already parsed.
 */
#include "cli/OpcoesComuns.h"

#include "cli/ConferenciaCli.h"
#include "cli/NomesBasesDados.h"
#include "cli/OpcoesLinha.h"
#include "platform/definicoes/DefinicoesGuardadas.h"
#include "platform/definicoes/DefinicoesLigacao.h"

#include <QFileInfo>

namespace m10 {
namespace {

// Ano::deTexto decides whether the text is a year; the refusal adds the allowed range taken from
// Ano::Minimo and Ano::Maximo.
Resultado<Ano> lerAno(const QString& valor)
{
    const std::optional<Ano> ano = Ano::deTexto(valor);
    if (ano) return *ano;
    return recusaUtilizacao(QStringLiteral("%1\nIndique o ano da declaração com --ano, de %2 a %3.")
                                .arg(TextoAnoInvalido)
                                .arg(Ano::Minimo)
                                .arg(Ano::Maximo));
}

// Whole seconds within the range the settings allow.
Resultado<int> lerTempoLimite(const QString& valor)
{
    // The value must first be plain digits, so a blank or a sign is refused here whatever
    // lerTempoLimiteConsulta would make of it; only then is the settings' reading, with its range,
    // applied.
    const std::optional<int> segundos =
        numeroDaOpcao(valor) ? lerTempoLimiteConsulta(valor) : std::optional<int>();
    if (segundos) return *segundos;
    return recusaUtilizacao(
        QStringLiteral("O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a %1.")
            .arg(TempoLimiteConsultaMaximo));
}

}  // namespace

OpcaoComando opcaoComum(OpcaoComum opcao)
{
    // A switch, so that an option added to OpcaoComum without its row does not build.
    switch (opcao) {
        case OpcaoComum::Ano:
            return {QStringLiteral("ano"), QStringLiteral("AAAA"), {}};
        case OpcaoComum::BaseDados:
            // The fourth field makes --base-dados repeatable, so every value given is kept and
            // returned by valores.
            return {QStringLiteral("base-dados"), QStringLiteral("NOME"), {}, true};
        case OpcaoComum::Servidor:
            return {QStringLiteral("servidor"), QStringLiteral("NOME"),
                    QString::fromUtf8("Servidor: %1. Sem esta opção, o servidor, o utilizador e a "
                                      "palavra-passe vêm do ficheiro de configuração %2, na pasta do "
                                      "programa.")
                        .arg(FormasServidor, NomeFicheiroConfiguracao)};
        case OpcaoComum::Utilizador:
            return {QStringLiteral("utilizador"), QStringLiteral("NOME"),
                    QStringLiteral("Utilizador do servidor.")};
        case OpcaoComum::Autenticacao:
            return {QStringLiteral("autenticacao"), QStringLiteral("windows|sql"),
                    QString::fromUtf8("Como se inicia sessão no SQL Server: windows (autenticação do\n"
                                      "Windows) ou sql (autenticação do SQL Server). Sem esta opção, a do\n"
                                      "ficheiro de configuração; com --servidor, sql. No Windows, a\n"
                                      "autenticação do Windows é a do utilizador com sessão iniciada:\n"
                                      "--utilizador e MODELO10_PASSWORD não são usados. No Linux, sem\n"
                                      "--utilizador, é o bilhete Kerberos da sessão (obtido com kinit);\n"
                                      "com --utilizador DOMINIO\\utilizador, essa conta do domínio, com\n"
                                      "a sua palavra-passe.")};
        case OpcaoComum::TempoLimite:
            return {QStringLiteral("tempo-limite"), QStringLiteral("SEGUNDOS"),
                    QString::fromUtf8("Tempo máximo de cada consulta, de 1 a %1 segundos. Sem esta\n"
                                      "opção: TempoLimiteConsulta do ficheiro de configuração, ou %2.")
                        .arg(TempoLimiteConsultaMaximo)
                        .arg(TempoLimiteConsultaOmissao)};
        case OpcaoComum::Estrito:
            // An empty value name makes --estrito a switch: it is either given or not, and takes
            // no value.
            return {QStringLiteral("estrito"), {}, {}};
        case OpcaoComum::Resumo:
            return {QStringLiteral("resumo"), QStringLiteral("FICHEIRO"), {}};
    }
    // Reached only with a value outside the enumeration, since every enumerator above returns.
    Q_UNREACHABLE();
}

QList<OpcaoComando> opcoesComComuns(const ComandoComOpcoesComuns& comando)
{
    // Each chained call returns a modified copy, so opcaoComum's row is unchanged. The order is:
    // ano, the command's options after the year, base-dados, those after the bases, the four
    // connection options, those after them, estrito, resumo.
    QList<OpcaoComando> opcoes{
        opcaoComum(OpcaoComum::Ano).comAjuda(comando.ajudaAno).naLinhaDeUso(NaLinhaDeUso::Obrigatoria)};
    opcoes += comando.aposAno;
    opcoes.append(
        opcaoComum(OpcaoComum::BaseDados)
            .comAjuda(comando.ajudaBases)
            .naLinhaDeUso(comando.basesObrigatorias ? NaLinhaDeUso::Obrigatoria : NaLinhaDeUso::Opcional));
    opcoes += comando.aposBases;
    for (const OpcaoComum ligacao :
         {OpcaoComum::Servidor, OpcaoComum::Utilizador, OpcaoComum::Autenticacao, OpcaoComum::TempoLimite})
        opcoes.append(opcaoComum(ligacao));
    opcoes += comando.aposLigacao;
    opcoes.append(opcaoComum(OpcaoComum::Estrito).comAjuda(comando.ajudaEstrito));
    opcoes.append(opcaoComum(OpcaoComum::Resumo).comAjuda(comando.ajudaResumo));
    return opcoes;
}

Resultado<OpcoesComuns> lerOpcoesComuns(LeituraOpcoes& leitura, const QStringList& argumentos,
                                        const QString& vejaAjuda)
{
    // analisar must run before any other query on `leitura`, because they all read what it parsed.
    if (const Estado analisadas = leitura.analisar(argumentos, vejaAjuda); !analisadas)
        return analisadas.falha();
    OpcoesComuns lidas;
    // With --help nothing is checked, so "--help --ano x" shows the help instead of refusing the
    // year.
    if (leitura.ajuda()) {
        lidas.ajuda = true;
        return lidas;
    }
    // Empty values are refused before any value is interpreted, so an empty --ano gets the
    // empty-value message, not the year's.
    if (const Estado vazios = leitura.recusarValoresVazios(); !vazios) return vazios.falha();

    // prevista rather than indicada: a command that takes --ano always has its year read, and when
    // it is missing, lerAno receives the empty text that valor returns.
    if (leitura.prevista(opcaoComum(OpcaoComum::Ano))) {
        const Resultado<Ano> ano = lerAno(leitura.valor(opcaoComum(OpcaoComum::Ano)));
        if (!ano) return ano.falha();
        lidas.ano = *ano;
    }
    // The values keep the order given; a name repeated under the server's comparison, such as "A"
    // and "a ", is refused.
    lidas.bases = leitura.valores(opcaoComum(OpcaoComum::BaseDados));
    if (const QString repetida = recusaBasesRepetidas(lidas.bases); !repetida.isEmpty())
        return recusaUtilizacao(repetida);
    if (leitura.indicada(opcaoComum(OpcaoComum::Resumo))) {
        // The path is made absolute against the current folder, and recusaResumo is asked with an
        // empty second argument here; lerOpcoesDeclaracao asks again once the declaration's file
        // is known.
        lidas.resumo = QFileInfo(leitura.valor(opcaoComum(OpcaoComum::Resumo))).absoluteFilePath();
        if (const QString recusado = recusaResumo(lidas.resumo, {}); !recusado.isEmpty())
            return recusaUtilizacao(recusado);
    }
    lidas.estrito = leitura.indicada(opcaoComum(OpcaoComum::Estrito));
    if (leitura.indicada(opcaoComum(OpcaoComum::TempoLimite))) {
        const Resultado<int> tempoLimite = lerTempoLimite(leitura.valor(opcaoComum(OpcaoComum::TempoLimite)));
        if (!tempoLimite) return tempoLimite.falha();
        lidas.tempoLimite = *tempoLimite;
    }
    // When --autenticacao is not given, this is an empty optional, not a failure, and
    // lidas.autenticacao stays empty.
    const auto autenticacao = lerOpcaoAutenticacao(leitura);
    if (!autenticacao) return autenticacao.falha();
    lidas.autenticacao = *autenticacao;
    // Both stay empty when the option is not given, because valor returns the empty text then.
    lidas.servidor = leitura.valor(opcaoComum(OpcaoComum::Servidor));
    lidas.utilizador = leitura.valor(opcaoComum(OpcaoComum::Utilizador));
    return lidas;
}

Resultado<std::optional<ModoAutenticacao>> lerOpcaoAutenticacao(const LeituraOpcoes& leitura)
{
    const OpcaoComando& opcao = opcaoComum(OpcaoComum::Autenticacao);
    // Not given yields a success that holds an empty optional, which callers take as the settings
    // file's choice.
    if (!leitura.indicada(opcao)) return std::optional<ModoAutenticacao>();
    const std::optional<ModoAutenticacao> modo = lerModoAutenticacao(leitura.valor(opcao));
    if (modo) return modo;
    return recusaUtilizacao(
        QStringLiteral("O valor de --autenticacao não é válido: indique windows (autenticação do "
                       "Windows) ou sql (autenticação do SQL Server)."));
}

std::optional<int> numeroDaOpcao(QStringView valor)
{
    // Nine digits at most: more would not fit an int, and no option wants them.
    if (valor.isEmpty() || valor.size() > 9) return std::nullopt;
    int numero = 0;
    for (const QChar c : valor) {
        // Any character outside '0' to '9', including a sign, a blank or a non-ASCII digit,
        // rejects the whole value.
        if (c < u'0' || c > u'9') return std::nullopt;
        numero = numero * 10 + (c.unicode() - u'0');
    }
    return numero;
}

}  // namespace m10
