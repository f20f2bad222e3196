#include "cli/OpcoesLote.h"

#include "cli/ConferenciaCli.h"
#include "cli/OpcoesLinha.h"
#include "cli/OpcoesPartilhadas.h"
#include "declaration/ExecucaoLote.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QFileInfo>

namespace m10 {
namespace {

struct Opcoes {
    QCommandLineOption ano{QStringLiteral("ano"), {}, QStringLiteral("AAAA")};
    QCommandLineOption pasta{QStringLiteral("pasta"), {}, QStringLiteral("PASTA")};
    QCommandLineOption baseDados{QStringLiteral("base-dados"), {}, QStringLiteral("NOME")};
    QCommandLineOption excluir{QStringLiteral("excluir"), {}, QStringLiteral("NOME")};
    QCommandLineOption servidor{QStringLiteral("servidor"), {}, QStringLiteral("NOME")};
    QCommandLineOption utilizador{QStringLiteral("utilizador"), {}, QStringLiteral("NOME")};
    QCommandLineOption autenticacao = opcaoAutenticacao();
    QCommandLineOption tempoLimite{QStringLiteral("tempo-limite"), {}, QStringLiteral("SEGUNDOS")};
    QCommandLineOption ligacoes{QStringLiteral("ligacoes"), {}, QStringLiteral("N")};
    QCommandLineOption resumo{QStringLiteral("resumo"), {}, QStringLiteral("FICHEIRO")};
    QCommandLineOption ajuda = opcaoAjuda();
    QCommandLineOption estrito{QStringLiteral("estrito")};

    QList<const QCommandLineOption*> comValor() const
    {
        return {&ano,        &pasta,        &baseDados,   &excluir,  &servidor,
                &utilizador, &autenticacao, &tempoLimite, &ligacoes, &resumo};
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

Resultado<OpcoesLote> lerOpcoesLote(const QStringList& argumentos, const QString& vejaAjuda)
{
    QCommandLineParser parser;
    const Opcoes o;
    o.registar(parser);
    if (const QString erro = analisarOpcoes(parser, argumentos, o.baseDados.names() + o.excluir.names());
        !erro.isEmpty()) {
        return recusa(erro + u'\n' + vejaAjuda);
    }
    OpcoesLote lidas;
    if (parser.isSet(o.ajuda)) {
        lidas.ajuda = true;
        return lidas;
    }
    if (const QString vazia = recusaValorVazio(parser, o.comValor()); !vazia.isEmpty()) return recusa(vazia);

    const Resultado<Ano> ano = lerOpcaoAno(parser.value(o.ano));
    if (!ano) return ano.falha();
    lidas.ano = *ano;
    if (!parser.isSet(o.pasta))
        return recusa(QStringLiteral("Indique com --pasta a pasta onde gravar as declarações."));
    lidas.pasta = QFileInfo(parser.value(o.pasta)).absoluteFilePath();
    lidas.bases = parser.values(o.baseDados);
    if (const QString repetida = recusaBasesRepetidas(lidas.bases); !repetida.isEmpty())
        return recusa(repetida);
    lidas.excluidas = parser.values(o.excluir);
    if (const QString excluidas = recusaExcluidas(lidas.excluidas, lidas.bases); !excluidas.isEmpty())
        return recusa(excluidas);
    if (parser.isSet(o.ligacoes)) {
        const std::optional<int> ligacoes = numeroDaOpcao(parser.value(o.ligacoes));
        if (!ligacoes || *ligacoes < 1 || *ligacoes > LigacoesLoteMaximo) {
            return recusa(QStringLiteral("O valor de --ligacoes não é válido: indique um número de 1 a %1.")
                              .arg(LigacoesLoteMaximo));
        }
        lidas.ligacoes = *ligacoes;
    }
    if (parser.isSet(o.resumo)) {
        lidas.resumo = QFileInfo(parser.value(o.resumo)).absoluteFilePath();
        if (const QString recusado = recusaResumo(lidas.resumo, {}); !recusado.isEmpty())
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
