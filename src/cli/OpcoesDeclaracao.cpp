#include "cli/OpcoesDeclaracao.h"

#include "cli/ConferenciaCli.h"
#include "cli/OpcoesLinha.h"
#include "cli/OpcoesPartilhadas.h"
#include "declaration/ExecucaoDeclaracao.h"
#include "platform/DefinicoesLigacao.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace m10 {
namespace {

struct Opcoes {
    QCommandLineOption ano{QStringLiteral("ano"), {}, QStringLiteral("AAAA")};
    QCommandLineOption ficheiro{QStringLiteral("ficheiro"), {}, QStringLiteral("FICHEIRO")};
    QCommandLineOption baseDados{QStringLiteral("base-dados"), {}, QStringLiteral("NOME")};
    QCommandLineOption servidor{QStringLiteral("servidor"), {}, QStringLiteral("NOME")};
    QCommandLineOption utilizador{QStringLiteral("utilizador"), {}, QStringLiteral("NOME")};
    QCommandLineOption autenticacao = opcaoAutenticacao();
    QCommandLineOption tempoLimite{QStringLiteral("tempo-limite"), {}, QStringLiteral("SEGUNDOS")};
    QCommandLineOption nif{QStringLiteral("nif"), {}, QStringLiteral("N")};
    QCommandLineOption repFinancas{QStringLiteral("rep-financas"), {}, QStringLiteral("C")};
    QCommandLineOption nifToc{QStringLiteral("nif-toc"), {}, QStringLiteral("N")};
    QCommandLineOption nifRepLegal{QStringLiteral("nif-rep-legal"), {}, QStringLiteral("N")};
    QCommandLineOption ajuda = opcaoAjuda();
    QCommandLineOption estrito{QStringLiteral("estrito")};
    QCommandLineOption resumo{QStringLiteral("resumo"), {}, QStringLiteral("FICHEIRO")};

    QList<const QCommandLineOption*> comValor() const
    {
        return {&ano,         &ficheiro, &baseDados,   &servidor, &utilizador,  &autenticacao,
                &tempoLimite, &nif,      &repFinancas, &nifToc,   &nifRepLegal, &resumo};
    }

    void registar(QCommandLineParser& parser) const
    {
        for (const QCommandLineOption* o : comValor()) parser.addOption(*o);
        parser.addOption(ajuda);
        parser.addOption(estrito);
    }
};

Falha recusa(const QString& descricao)
{
    return Falha{Origem::Utilizacao, descricao};
}

}  // namespace

Resultado<OpcoesDeclaracao> lerOpcoesDeclaracao(const QStringList& argumentos, const QString& vejaAjuda)
{
    QCommandLineParser parser;
    const Opcoes o;
    o.registar(parser);
    if (const QString erro = analisarOpcoes(parser, argumentos, {o.baseDados.names()}); !erro.isEmpty()) {
        return recusa(erro + u'\n' + vejaAjuda);
    }
    OpcoesDeclaracao lidas;
    if (parser.isSet(o.ajuda)) {
        lidas.ajuda = true;
        return lidas;
    }
    if (const QString vazia = recusaValorVazio(parser, o.comValor()); !vazia.isEmpty()) return recusa(vazia);

    CamposDeclaracao& campos = lidas.campos;
    const Resultado<Ano> ano = lerOpcaoAno(parser.value(o.ano));
    if (!ano) return ano.falha();
    campos.ano = *ano;
    lidas.bases = parser.values(o.baseDados);
    if (lidas.bases.isEmpty()) {
        return recusa(ResultadoDeclaracao{}.mensagem() + QStringLiteral("\nIndique-a com --base-dados."));
    }
    if (const QString repetida = recusaBasesRepetidas(lidas.bases); !repetida.isEmpty())
        return recusa(repetida);
    if (!parser.isSet(o.ficheiro))
        return recusa(definicaoCampo(CampoDeclaracao::Ficheiro).mensagemEmFalta.toString());
    campos.ficheiro = QFileInfo(parser.value(o.ficheiro)).absoluteFilePath();
    campos.nif = parser.value(o.nif);
    campos.repFinancas = parser.value(o.repFinancas);
    campos.nifToc = parser.value(o.nifToc);
    campos.nifRepLegal = parser.value(o.nifRepLegal);
    if (parser.isSet(o.resumo)) {
        lidas.resumo = QFileInfo(parser.value(o.resumo)).absoluteFilePath();
        if (const QString recusado = recusaResumo(lidas.resumo, campos.ficheiro); !recusado.isEmpty())
            return recusa(recusado);
    }
    lidas.estrito = parser.isSet(o.estrito);
    if (parser.isSet(o.tempoLimite)) {
        const Resultado<int> tempoLimite = lerOpcaoTempoLimite(parser.value(o.tempoLimite));
        if (!tempoLimite) return tempoLimite.falha();
        lidas.tempoLimite = *tempoLimite;
    }
    const auto autenticacao = lerOpcaoAutenticacao(parser, o.autenticacao);
    if (!autenticacao) return autenticacao.falha();
    lidas.autenticacao = *autenticacao;
    lidas.servidor = parser.value(o.servidor);
    lidas.utilizador = parser.value(o.utilizador);
    return lidas;
}

}  // namespace m10
