#include "cli/OpcoesPartilhadas.h"

#include "platform/DefinicoesLigacao.h"

namespace m10 {

Resultado<Ano> lerOpcaoAno(const QString& valor)
{
    const std::optional<Ano> ano = Ano::deTexto(valor);
    if (ano) return *ano;
    return Falha{Origem::Utilizacao, QStringLiteral("%1\nIndique o ano da declaração com --ano, de %2 a %3.")
                                         .arg(TextoAnoInvalido)
                                         .arg(Ano::Minimo)
                                         .arg(Ano::Maximo)};
}

Resultado<int> lerOpcaoTempoLimite(const QString& valor)
{
    const std::optional<int> segundos = lerTempoLimiteConsulta(valor);
    if (segundos) return *segundos;
    return Falha{
        Origem::Utilizacao,
        QStringLiteral("O valor de --tempo-limite não é válido: indique um número de segundos, de 1 a %1.")
            .arg(TempoLimiteConsultaMaximo)};
}

QCommandLineOption opcaoAutenticacao()
{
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
    if (!parser.isSet(opcao)) return std::optional<ModoAutenticacao>();
    const std::optional<ModoAutenticacao> modo = lerModoAutenticacao(parser.value(opcao));
    if (modo) return modo;
    return Falha{Origem::Utilizacao,
                 QStringLiteral("O valor de --autenticacao não é válido: indique windows (autenticação do "
                                "Windows) ou sql (autenticação do SQL Server).")};
}

QString recusaBasesRepetidas(const QStringList& bases)
{
    for (qsizetype i = 0; i < bases.size(); ++i) {
        for (qsizetype j = 0; j < i; ++j) {
            if (bases[i].trimmed().compare(bases[j].trimmed(), Qt::CaseInsensitive) == 0) {
                return QStringLiteral(
                           "A base de dados %1 foi indicada mais de uma vez: os seus funcionários seriam "
                           "declarados em duplicado.")
                    .arg(bases[i].trimmed());
            }
        }
    }
    return {};
}

}  // namespace m10
